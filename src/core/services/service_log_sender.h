#pragma once

#include "support/json/json.h"
#include "support/logger/log_event.h"
#include "support/time/timer.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QDateTime>
#include <QString>

#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Config;
class HttpClient;
class HttpRequestOptions;
class ServiceAppContext;

// Ships the program's log to the Loki log server. Events queue up (the newest 1001, none older
// than a day) and go out in one push 5 minutes after the previous push ended, or as soon as the
// queue is half full after a push the server took, labelled with the screen's identity and the
// current order as they are when the push is built, one stream per level ("level" label).
// Events the queue bound drops are counted: the next push begins with one line saying how many
// and since when. The server's acceptance removes exactly the events that were sent, so events
// logged during a push stay; a failed push keeps them for the next one. A lazy singleton of the
// registry, built with the settings (the log server, its login) and the display context (the
// labels).
class ServiceLogSender : public std::enable_shared_from_this<ServiceLogSender> {
public:
    // The screen's own terminal id ("guest_id").
    using GuestIdSource = std::function<QString()>;

    // Before an event is appended, the oldest are dropped while more than this many are queued.
    static constexpr int kMaxQueuedBeforeAppend = 1000;
    static constexpr Clock::Duration kMaxAge = std::chrono::hours(24);
    static constexpr Clock::Duration kSendInterval = std::chrono::minutes(5);
    // A queue this long is pushed at once (unless the last push failed: then at the interval).
    static constexpr int kEarlyPushLength = (kMaxQueuedBeforeAppend + 1) / 2;
    static inline const QString kPushPath = QStringLiteral("/loki/api/v1/push/mobile");
    static inline const QByteArray kTenant = QByteArrayLiteral("guest-screen");

    // An event in the queue; `id` tells the very event apart from equal ones.
    struct QueuedLog {
        quint64 id = 0;
        LogEvent event;
    };
    using Snapshot = std::vector<QueuedLog>;

    ServiceLogSender(std::shared_ptr<Config> settings, std::shared_ptr<ServiceAppContext> context,
                     GuestIdSource guestId = {});
    ~ServiceLogSender();

    // Starts shipping (arms the timer) when the product ships logs and the log server is
    // configured; without a server address it logs once that shipping is off. Later calls do
    // nothing: the home screen and start-up may both call it.
    void init();
    bool isStarted() const { return m_started; }
    // Cancels the timer; no push starts afterwards.
    void onDispose();
    // At exit: one last push of what is queued, given up after `limit`. Nothing when shipping
    // is off or the queue is empty.
    QCoro::Task<> sendRemaining(Clock::Duration limit);

    // Queues an event (the queue bound applies). Never logs.
    void addLog(const LogEvent &event);

    // One push of everything queued (Algorithms of the log sender): drops events older than a
    // day, posts the rest, removes the sent ones on success, and re-arms the timer either way.
    QCoro::Task<> sendLogs();
    // Cancels a pending push and arms a new one kSendInterval from now.
    void updateTimer();

    // The request body {"streams": [stream]} for these events.
    Json getBody(const Snapshot &snapshot) const;
    // {"stream": labels, "values": [...]}
    Json getStream(const Snapshot &snapshot) const;
    // The labels as they are now.
    Json getStreamLabels() const;
    // [[nanoseconds since the epoch as text, message], ...] in queue order; a message logged
    // with an error object is followed by "  ERROR: " and the error's text.
    static Json logsToJson(const Snapshot &snapshot);
    // The "level" label of a stream: trace, debug, info, warning, error, fatal.
    static QString levelName(LogLevel level);

    // Events the queue bound dropped since the last push that reported them.
    int droppedCount() const { return m_dropped.count; }
    // The line that reports them: "Dropped <n> log lines (queue bound 1001) since <time>".
    static QString droppedLine(int count, const QDateTime &since);
    // Headers of the push: content type, tenant and Basic authorisation from the settings.
    QList<QPair<QByteArray, QByteArray>> headers() const;

    void onSuccessLogSend(const Snapshot &snapshot);
    void onErrorLogSend(const QString &error);

    // The time the server names as the oldest it accepts, in an error text; nothing when the
    // text names none or it cannot be read (logged).
    static std::optional<QDateTime> parseOldestAcceptableTimestamp(const QString &text);
    void removeLogsOlderThanAcceptableTime(const QString &text);
    void removeOldLogs();

    const std::deque<QueuedLog> &pendingLogs() const { return m_pendingLogs; }
    bool isTimerArmed() const { return m_sendTimer.isActive(); }
    bool isSending() const { return m_sending; }

private:
    HttpRequestOptions pushRequest(const Snapshot &snapshot) const;
    void removeCreatedBefore(Clock::TimePoint limit, int *removed);

    struct Dropped {
        int count = 0;
        Clock::TimePoint first{};
        Clock::TimePoint last{};
    };

    std::shared_ptr<Config> m_settings;
    std::shared_ptr<ServiceAppContext> m_context;
    GuestIdSource m_guestId;
    Dropped m_dropped;
    int m_droppedInFlight = 0;
    bool m_lastPushFailed = false;
    std::deque<QueuedLog> m_pendingLogs;
    quint64 m_nextId = 1;
    Timer m_sendTimer;
    std::shared_ptr<HttpClient> m_client;
    bool m_started = false;
    bool m_sending = false;
    bool m_disposed = false;
    bool m_toldNotConfigured = false;
};
