#pragma once

#include "support/time/timer.h"

#include <QMetaObject>
#include <QPointer>

#include <chrono>
#include <optional>

class QNetworkReply;

// How long each phase of a request may go without progress.
struct HttpTimeouts {
    // Until the request starts going out (connection set up).
    Clock::Duration connect = std::chrono::seconds(30);
    // Between two pieces of the request body going out.
    Clock::Duration send = std::chrono::seconds(30);
    // From the request having gone out until the first bytes of the answer, and between two
    // pieces of the answer.
    Clock::Duration receive = std::chrono::seconds(30);
};

// Aborts a reply that makes no progress within the time-out of its current phase. Runs on the
// program's clock, so tests can pass the time-outs on a virtual clock.
class ReplyWatchdog {
public:
    enum class Phase { Connect, Send, Receive };

    ReplyWatchdog(QNetworkReply *reply, HttpTimeouts timeouts);
    ~ReplyWatchdog();
    ReplyWatchdog(const ReplyWatchdog &) = delete;
    ReplyWatchdog &operator=(const ReplyWatchdog &) = delete;

    void stop();
    // The phase whose time-out aborted the reply; nothing when it did not fire.
    std::optional<Phase> expired() const { return m_expired; }
    Clock::Duration timeoutOf(Phase phase) const;

private:
    void enter(Phase phase);
    void fire();

    QPointer<QNetworkReply> m_reply;
    HttpTimeouts m_timeouts;
    Phase m_phase = Phase::Connect;
    std::optional<Phase> m_expired;
    Timer m_timer;
    QList<QMetaObject::Connection> m_connections;
};
