#pragma once

#include "support/time/timer.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class ServiceConnectionHealth;
class ServicePayloads;
class ServiceRabbit;
class ServiceTerminals;

// Rebuilds the whole terminal link when a part of it is lost: stops the broker listener,
// connects to the backend again (which starts the listener anew) and subscribes again, each
// step limited to 45 seconds.
//
// Requests are debounced by 2 seconds, only one rebuild runs at a time, requests made during a
// rebuild collapse into one repeat after it, and a failed rebuild is retried after 2, 4, 8, 16,
// 32 and then every 60 seconds, for as long as the program runs. A lazy singleton of the
// registry, built with the services it drives.
class ServiceReconnectManager : public std::enable_shared_from_this<ServiceReconnectManager> {
public:
    static constexpr std::chrono::seconds kDebounce{2};
    static constexpr std::chrono::seconds kStepTimeout{45};
    static constexpr std::chrono::seconds kMaxRetryDelay{60};

    static inline const QString stepStopListen = QStringLiteral("stopListen");
    static inline const QString stepSendConnect = QStringLiteral("sendConnect");
    static inline const QString stepSubscribe = QStringLiteral("guest_screen_subscribe");

    // What a rebuild works on: the listener it stops, the terminal service that connects and
    // subscribes again, the launch payload without which nothing is rebuilt, and the health
    // monitor that counts the failures.
    struct Collaborators {
        std::shared_ptr<ServiceRabbit> rabbit;
        std::shared_ptr<ServiceTerminals> terminals;
        std::shared_ptr<ServicePayloads> payloads;
        std::shared_ptr<ServiceConnectionHealth> health;
    };

    explicit ServiceReconnectManager(Collaborators collaborators);
    ~ServiceReconnectManager();
    ServiceReconnectManager(const ServiceReconnectManager &) = delete;
    ServiceReconnectManager &operator=(const ServiceReconnectManager &) = delete;

    // Asks for a rebuild 2 seconds from now; requests closer together collapse into one, with
    // the source of the last. Skipped without a launch payload.
    void requestFullReconnect(const QString &source);
    // One rebuild now (or a queued repeat when one is running). Never throws.
    QCoro::Task<> runFullReconnect(QString source);
    // A part of the link was lost again while a rebuild runs (the new consumer ended before the
    // rebuild finished): one more rebuild follows the current one. Without a running rebuild it
    // is an ordinary request.
    void requestRepeat(const QString &source);
    // Drops a pending debounce, retry and queued repeat; a running rebuild goes on.
    void cancelPending();
    void onDispose();

    // The wait before the retry after the `attempt`-th failed rebuild in a row.
    static std::chrono::seconds retryDelay(int attempt);

    bool isDisposed() const { return m_isDisposed; }
    bool isRunning() const { return m_isRunning; }
    bool hasQueuedRepeat() const { return m_hasQueuedRepeat; }
    int attempt() const { return m_attempt; }
    bool isDebouncePending() const { return m_debounceTimer.isActive(); }
    bool isRetryPending() const { return m_retryTimer.isActive(); }
    // No rebuild runs, none is debounced and no retry waits.
    bool isIdle() const { return !m_isRunning && !isDebouncePending() && !isRetryPending(); }
    const std::optional<QString> &queuedSource() const { return m_queuedSource; }

private:
    QCoro::Task<> runSteps(QString source);
    QCoro::Task<> runStep(std::function<QCoro::Task<>()> action, QString source, QString stepName);
    void scheduleRetry(const QString &source);
    void queueRepeat(const QString &source);

    Collaborators m_collaborators;
    bool m_isDisposed = false;
    bool m_isRunning = false;
    bool m_hasQueuedRepeat = false;
    int m_attempt = 0;
    Timer m_debounceTimer;
    Timer m_retryTimer;
    std::optional<QString> m_queuedSource;
};
