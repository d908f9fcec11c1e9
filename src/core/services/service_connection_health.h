#pragma once

#include "support/time/timer.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// Statistics of the terminal link, written to the log as one summary line every 30 minutes.
// It only counts and logs; it never acts on the link.
class ServiceConnectionHealth {
public:
    using Counts = QList<QPair<QString, int>>; // in order of first appearance

    // Counts since the program started; the window's counts start again with every summary.
    struct Totals {
        qint64 rabbitConnects = 0;
        qint64 rabbitDisconnects = 0;
        qint64 rabbitErrors = 0;
        qint64 rabbitMessages = 0;
        qint64 rabbitDecodeErrors = 0;
        qint64 rabbitIgnored = 0;
        qint64 contextUpdates = 0;
        qint64 subscribeSuccesses = 0;
        qint64 subscribeErrors = 0;
        qint64 reconnectFailures = 0;
        qint64 reconnectsScheduled = 0;
    };

    ServiceConnectionHealth();

    void markRabbitConnected();
    void markRabbitDisconnected();
    void markRabbitError(const QString &error);
    void markRabbitMessageReceived();
    void markRabbitDecodeError(const QString &error);
    void markRabbitIgnored(const QString &reason);
    void markContextUpdated(const std::optional<QDateTime> &createdAt);
    void markSubscribeSuccess(const QString &source);
    void markSubscribeError(const QString &error, const QString &source);
    void markReconnectFailed(const QString &error, const QString &source);
    void markReconnectScheduled(int attempt, std::chrono::milliseconds delay, const QString &source);

    // Restarts the window and the 30-minute summary timer.
    void init();
    // Writes the summary line and starts a new window.
    void logWindowSummary();
    // Stops the timer and writes a last summary.
    void onDispose();

    // The summary line of the current window.
    QString summaryLine() const;

    static constexpr std::chrono::seconds kSummaryPeriod{1800};

    int rabbitConnects() const { return m_rabbitConnects; }
    int rabbitDisconnects() const { return m_rabbitDisconnects; }
    int rabbitErrors() const { return m_rabbitErrors; }
    int rabbitMessages() const { return m_rabbitMessages; }
    int contextUpdates() const { return m_contextUpdates; }
    int rabbitDecodeErrors() const { return m_rabbitDecodeErrors; }
    int subscribeSuccesses() const { return m_subscribeSuccesses; }
    int subscribeErrors() const { return m_subscribeErrors; }
    int reconnectFailures() const { return m_reconnectFailures; }
    int reconnectsScheduled() const { return m_reconnectsScheduled; }
    bool isRabbitConnectedNow() const { return m_isRabbitConnectedNow; }
    const Counts &ignoredByReason() const { return m_ignoredByReason; }
    const Counts &subscribeSuccessBySource() const { return m_subscribeSuccessBySource; }
    const Counts &subscribeErrorsBySource() const { return m_subscribeErrorsBySource; }
    bool isTimerRunning() const { return m_summaryTimer.isActive(); }
    const Totals &totals() const { return m_totals; }
    const std::optional<QDateTime> &lastContextUpdatedAt() const { return m_lastContextUpdatedAt; }
    // When the link last went from connected to not connected (a rebuild's own disconnects
    // while it is down do not count); none before the first loss.
    const std::optional<QDateTime> &lostAt() const { return m_lostAt; }

    // "-" for no entries, else "key:count" joined with ",".
    static QString formatMap(const Counts &counts);

private:
    void resetWindow();
    static void increment(Counts &counts, const QString &key);

    Timer m_summaryTimer;
    QDateTime m_windowStartedAt;
    bool m_isRabbitConnectedNow = false;
    std::optional<QDateTime> m_lastRabbitConnectedAt;
    std::optional<QDateTime> m_lastRabbitDisconnectedAt;
    std::optional<QDateTime> m_lastRabbitErrorAt;
    std::optional<QDateTime> m_lastContextUpdatedAt;
    std::optional<QDateTime> m_lastSubscribeSuccessAt;
    std::optional<QDateTime> m_lastSubscribeErrorAt;
    int m_rabbitConnects = 0;
    int m_rabbitDisconnects = 0;
    int m_rabbitErrors = 0;
    int m_rabbitMessages = 0;
    int m_contextUpdates = 0;
    int m_rabbitDecodeErrors = 0;
    int m_subscribeSuccesses = 0;
    int m_subscribeErrors = 0;
    int m_reconnectFailures = 0;
    int m_reconnectsScheduled = 0;
    Counts m_ignoredByReason;
    Counts m_subscribeSuccessBySource;
    Counts m_subscribeErrorsBySource;
    Totals m_totals;
    std::optional<QDateTime> m_lostAt;
};
