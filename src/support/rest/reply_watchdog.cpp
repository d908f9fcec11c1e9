/*
 * Limits how long a network reply may stand still, using one timer that each sign of progress
 * restarts. Signals of the reply move it between phases, and entering a phase arms that phase's
 * time-out. Expiry aborts the reply; its end or the watchdog's destruction stops the timer and
 * drops the connections, whose handlers capture this object.
 */
#include "support/rest/reply_watchdog.h"

#include <QNetworkReply>

ReplyWatchdog::ReplyWatchdog(QNetworkReply *reply, HttpTimeouts timeouts) : m_reply(reply), m_timeouts(timeouts)
{
    m_connections.append(QObject::connect(reply, &QNetworkReply::uploadProgress, [this](qint64 sent, qint64) {
        // Zero bytes sent is no progress yet, and late upload signals must not pull the phase back
        // once receiving has begun.
        if (sent > 0 && m_phase != Phase::Receive) {
            enter(Phase::Send);
        }
    }));
    m_connections.append(QObject::connect(reply, &QNetworkReply::requestSent, [this] { enter(Phase::Receive); }));
    m_connections.append(QObject::connect(reply, &QNetworkReply::metaDataChanged, [this] { enter(Phase::Receive); }));
    m_connections.append(QObject::connect(reply, &QNetworkReply::downloadProgress, [this](qint64, qint64) {
        enter(Phase::Receive);
    }));
    m_connections.append(QObject::connect(reply, &QNetworkReply::finished, [this] { stop(); }));
    enter(Phase::Connect);
}

ReplyWatchdog::~ReplyWatchdog()
{
    stop();
}

void ReplyWatchdog::stop()
{
    m_timer.cancel();
    for (const auto &connection : m_connections) {
        QObject::disconnect(connection);
    }
    m_connections.clear();
}

Clock::Duration ReplyWatchdog::timeoutOf(Phase phase) const
{
    switch (phase) {
    case Phase::Connect:
        return m_timeouts.connect;
    case Phase::Send:
        return m_timeouts.send;
    case Phase::Receive:
        return m_timeouts.receive;
    }
    return m_timeouts.receive;
}

void ReplyWatchdog::enter(Phase phase)
{
    m_phase = phase;
    const Clock::Duration timeout = timeoutOf(phase);
    // A time-out of zero or less means no limit; the previous phase's timer must still be
    // cancelled, or it would fire during this one.
    if (timeout.count() <= 0) {
        m_timer.cancel();
        return;
    }
    m_timer.startOnce(timeout, [this] { fire(); });
}

void ReplyWatchdog::fire()
{
    // Set before abort(), which makes the reply emit finished: code that runs on that signal may
    // already ask expired().
    m_expired = m_phase;
    if (m_reply && m_reply->isRunning()) {
        m_reply->abort();
    }
}
