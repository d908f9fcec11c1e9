#pragma once

#include <QMetaType>
#include <QString>

#include <stdexcept>

// An error of the AMQP client.
class AmqpError : public std::runtime_error {
public:
    enum class Kind {
        ConnectionFailed, // no connection after all attempts
        ConnectionClosed, // the broker closed the connection (connection.close) or the socket ended
        ChannelClosed,    // the broker closed the channel (queue not found, access refused...)
        Protocol,         // a frame or reply the client could not handle
        HeartbeatMissed,  // the broker stopped answering heartbeats
        State,            // an operation on a closed client or channel
        Timeout,          // the broker did not answer a request in time
    };

    AmqpError(Kind kind, const QString &message, int replyCode = 0);

    Kind kind() const { return m_kind; }
    int replyCode() const { return m_replyCode; }
    QString message() const { return QString::fromStdString(what()); }

    // The errors the client raises itself for a lost link: a connection that could not be made,
    // a connection or channel closed by the broker, a fatal protocol error. A missed heartbeat
    // is reported, but is not one of them.
    bool isClientOwnKind() const;

    static QString kindName(Kind kind);

private:
    Kind m_kind;
    int m_replyCode;
};

Q_DECLARE_METATYPE(AmqpError)
