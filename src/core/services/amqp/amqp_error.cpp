/*
 * Builds the error text from a kind name and a message, and sorts the kinds into those the client
 * counts as its own and the rest.
 */
#include "core/services/amqp/amqp_error.h"

// The kind name becomes part of what(), and so of message(): State with "the client is closed"
// reads "StateError: the client is closed".
AmqpError::AmqpError(Kind kind, const QString &message, int replyCode)
    : std::runtime_error((kindName(kind) + QStringLiteral(": ") + message).toStdString()), m_kind(kind),
      m_replyCode(replyCode)
{
}

bool AmqpError::isClientOwnKind() const
{
    switch (m_kind) {
    case Kind::ConnectionFailed:
    case Kind::ConnectionClosed:
    case Kind::ChannelClosed:
    case Kind::Protocol:
        return true;
    case Kind::HeartbeatMissed:
    case Kind::State:
    case Kind::Timeout:
        return false;
    }
    // Reached only by a value outside the enum. The switch has no default, so compilers can warn
    // about a kind added without a case.
    return false;
}

QString AmqpError::kindName(Kind kind)
{
    switch (kind) {
    case Kind::ConnectionFailed:
        return QStringLiteral("ConnectionFailedException");
    case Kind::ConnectionClosed:
        return QStringLiteral("ConnectionException");
    case Kind::ChannelClosed:
        return QStringLiteral("ChannelException");
    case Kind::Protocol:
        return QStringLiteral("FatalException");
    case Kind::HeartbeatMissed:
        return QStringLiteral("HeartbeatFailedException");
    case Kind::State:
        return QStringLiteral("StateError");
    case Kind::Timeout:
        return QStringLiteral("TimeoutException");
    }
    return QStringLiteral("AmqpError");
}
