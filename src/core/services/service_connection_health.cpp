/*
 * Collects events of the broker link and turns them into a periodic log line. Most marks raise two
 * counters together, one for the current window and one for the whole run, and many also note the
 * time. The timer writes the window's summary and then zeroes the window counters, leaving run
 * totals, last-event times and the connected state in place. Errors and scheduled reconnects are
 * also logged at once, so the summary adds the frequency to those single entries.
 */
#include "core/services/service_connection_health.h"

#include "support/logger/log_values.h"
#include "support/logger/logger_extension.h"

// Gives the window a start from construction on, so a summary requested before `init` has a valid
// time to count from.
ServiceConnectionHealth::ServiceConnectionHealth() : m_windowStartedAt(Clock::current().localNow()) {}

void ServiceConnectionHealth::increment(Counts &counts, const QString &key)
{
    // A linear search over a list keeps the keys in the order they first appeared, which is the
    // order the summary prints them in. Its cost grows with the number of different keys, so keys
    // should come from a small set.
    for (auto &entry : counts) {
        if (entry.first == key) {
            ++entry.second;
            return;
        }
    }
    counts.append({key, 1});
}

QString ServiceConnectionHealth::formatMap(const Counts &counts)
{
    if (counts.isEmpty()) {
        return QStringLiteral("-");
    }
    QStringList parts;
    parts.reserve(counts.size());
    for (const auto &entry : counts) {
        parts.append(entry.first + QLatin1Char(':') + QString::number(entry.second));
    }
    // Two entries, "timeout" counted twice and "closed" once, give "timeout:2,closed:1". Keys are
    // not escaped, so a comma or colon inside a key blurs the line.
    return parts.join(QLatin1Char(','));
}

void ServiceConnectionHealth::markRabbitConnected()
{
    m_isRabbitConnectedNow = true;
    ++m_rabbitConnects;
    ++m_totals.rabbitConnects;
    m_lastRabbitConnectedAt = Clock::current().localNow();
}

void ServiceConnectionHealth::markRabbitDisconnected()
{
    // Must be tested before the flag is cleared: only the step from connected to disconnected sets
    // the time of loss. With one connect followed by three disconnects, the disconnect counter
    // shows 3 but the time of loss stays that of the first.
    if (m_isRabbitConnectedNow) {
        m_lostAt = Clock::current().localNow();
    }
    m_isRabbitConnectedNow = false;
    ++m_rabbitDisconnects;
    ++m_totals.rabbitDisconnects;
    m_lastRabbitDisconnectedAt = Clock::current().localNow();
}

// An error leaves the connected flag alone; only the connect and disconnect marks change it.
void ServiceConnectionHealth::markRabbitError(const QString &error)
{
    ++m_rabbitErrors;
    ++m_totals.rabbitErrors;
    m_lastRabbitErrorAt = Clock::current().localNow();
    logE(QStringLiteral("Мониторинг подключения: ошибка Rabbit [%1]").arg(error));
}

void ServiceConnectionHealth::markRabbitMessageReceived()
{
    ++m_rabbitMessages;
    ++m_totals.rabbitMessages;
}

void ServiceConnectionHealth::markRabbitDecodeError(const QString &error)
{
    ++m_rabbitDecodeErrors;
    ++m_totals.rabbitDecodeErrors;
    logE(QStringLiteral("Мониторинг подключения: ошибка декодирования Rabbit [%1]").arg(error));
}

void ServiceConnectionHealth::markRabbitIgnored(const QString &reason)
{
    // The window keeps ignored messages by reason only, without a sum of its own; the run total
    // counts them regardless of reason.
    increment(m_ignoredByReason, reason);
    ++m_totals.rabbitIgnored;
}

void ServiceConnectionHealth::markContextUpdated(const std::optional<QDateTime> &createdAt)
{
    ++m_contextUpdates;
    ++m_totals.contextUpdates;
    // The time of arrival by the local clock, not the context's own creation time, which is
    // optional and goes only to the log.
    m_lastContextUpdatedAt = Clock::current().localNow();
    if (createdAt) {
        logI(QStringLiteral("Мониторинг подключения: контекст обновлен createdAt[%1]")
                 .arg(createdAt->toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))));
    }
}

void ServiceConnectionHealth::markSubscribeSuccess(const QString &source)
{
    ++m_subscribeSuccesses;
    ++m_totals.subscribeSuccesses;
    m_lastSubscribeSuccessAt = Clock::current().localNow();
    increment(m_subscribeSuccessBySource, source);
}

void ServiceConnectionHealth::markSubscribeError(const QString &error, const QString &source)
{
    ++m_subscribeErrors;
    ++m_totals.subscribeErrors;
    m_lastSubscribeErrorAt = Clock::current().localNow();
    increment(m_subscribeErrorsBySource, source);
    // Both values are filled in by one call, so a "%2" inside the source text is not taken for a
    // placeholder. The order is source, then error, the reverse of the parameters.
    logE(QStringLiteral("Мониторинг подключения: ошибка subscribe источник[%1] ошибка[%2]").arg(source, error));
}

void ServiceConnectionHealth::markReconnectFailed(const QString &error, const QString &source)
{
    ++m_reconnectFailures;
    ++m_totals.reconnectFailures;
    logE(QStringLiteral("Мониторинг подключения: ошибка полного реконнекта источник[%1] ошибка[%2]").arg(source, error));
}

void ServiceConnectionHealth::markReconnectScheduled(int attempt, std::chrono::milliseconds delay, const QString &source)
{
    ++m_reconnectsScheduled;
    ++m_totals.reconnectsScheduled;
    // The delay is cut to whole seconds in the log: 1500 ms appears as 1, and anything under a
    // second as 0.
    logI(QStringLiteral("Мониторинг подключения: запланирован реконнект источник[%1] attempt[%2] delaySec[%3]")
             .arg(source)
             .arg(attempt)
             .arg(std::chrono::duration_cast<std::chrono::seconds>(delay).count()));
}

void ServiceConnectionHealth::init()
{
    // A repeated call replaces the running timer. Only the window's start time moves here; counts
    // marked earlier stay and appear in the next summary.
    m_summaryTimer.cancel();
    m_windowStartedAt = Clock::current().localNow();
    m_summaryTimer.startPeriodic(kSummaryPeriod, [this] { logWindowSummary(); });
    logI(QStringLiteral("Мониторинг подключения запущен периодМинут[%1]")
             .arg(std::chrono::duration_cast<std::chrono::minutes>(kSummaryPeriod).count()));
}

QString ServiceConnectionHealth::summaryLine() const
{
    // Whole minutes, rounded down: 1,799,999 ms gives 29 and 1,800,000 ms gives 30.
    const qint64 minutes = m_windowStartedAt.msecsTo(Clock::current().localNow()) / 60000;
    // The line is joined piece by piece instead of through placeholders, so reasons and sources
    // that contain a percent sign come out unchanged. Counters cover the window, whereas the times
    // at the end may be older than it.
    return QStringLiteral("Сводка состояния подключения окноМинут[") + QString::number(minutes)
        + QStringLiteral("] rabbitПодключенСейчас[") + LogValues::flag(m_isRabbitConnectedNow)
        + QStringLiteral("] rabbitПодключения[") + QString::number(m_rabbitConnects)
        + QStringLiteral("] rabbitОтключения[") + QString::number(m_rabbitDisconnects)
        + QStringLiteral("] rabbitОшибки[") + QString::number(m_rabbitErrors)
        + QStringLiteral("] rabbitСообщения[") + QString::number(m_rabbitMessages)
        + QStringLiteral("] обновленияКонтекста[") + QString::number(m_contextUpdates)
        + QStringLiteral("] ошибкиДекодированияRabbit[") + QString::number(m_rabbitDecodeErrors)
        + QStringLiteral("] subscribeУспех[") + QString::number(m_subscribeSuccesses)
        + QStringLiteral("] subscribeОшибки[") + QString::number(m_subscribeErrors)
        + QStringLiteral("] reconnectОшибки[") + QString::number(m_reconnectFailures)
        + QStringLiteral("] reconnectЗапланировано[") + QString::number(m_reconnectsScheduled)
        + QStringLiteral("] игнорыПоПричинам[") + formatMap(m_ignoredByReason)
        + QStringLiteral("] subscribeУспехПоИсточнику[") + formatMap(m_subscribeSuccessBySource)
        + QStringLiteral("] subscribeОшибкиПоИсточнику[") + formatMap(m_subscribeErrorsBySource)
        + QStringLiteral("] последнееПодключениеRabbit[") + LogValues::localIso(m_lastRabbitConnectedAt)
        + QStringLiteral("] последнееОтключениеRabbit[") + LogValues::localIso(m_lastRabbitDisconnectedAt)
        + QStringLiteral("] последняяОшибкаRabbit[") + LogValues::localIso(m_lastRabbitErrorAt)
        + QStringLiteral("] последнееОбновлениеКонтекста[") + LogValues::localIso(m_lastContextUpdatedAt)
        + QStringLiteral("] последнийУспехSubscribe[") + LogValues::localIso(m_lastSubscribeSuccessAt)
        + QStringLiteral("] последняяОшибкаSubscribe[") + LogValues::localIso(m_lastSubscribeErrorAt) + QStringLiteral("]");
}

void ServiceConnectionHealth::logWindowSummary()
{
    // The line has to be built before the reset, which would otherwise leave nothing but zeros to
    // report.
    logI(summaryLine());
    resetWindow();
}

// A new window counter must be zeroed here too, or it would keep growing across summaries. The
// connected flag, the last-event times, the time of loss and the run totals are left out because
// they describe more than one window.
void ServiceConnectionHealth::resetWindow()
{
    m_windowStartedAt = Clock::current().localNow();
    m_rabbitConnects = 0;
    m_rabbitDisconnects = 0;
    m_rabbitErrors = 0;
    m_rabbitMessages = 0;
    m_contextUpdates = 0;
    m_rabbitDecodeErrors = 0;
    m_subscribeSuccesses = 0;
    m_subscribeErrors = 0;
    m_reconnectFailures = 0;
    m_reconnectsScheduled = 0;
    m_ignoredByReason.clear();
    m_subscribeSuccessBySource.clear();
    m_subscribeErrorsBySource.clear();
}

void ServiceConnectionHealth::onDispose()
{
    // Stopped first, so no periodic summary follows the final one, which covers the unfinished
    // window.
    m_summaryTimer.cancel();
    logWindowSummary();
}
