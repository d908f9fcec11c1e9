/*
 * Declares queues and publishes messages over a single RabbitMQ connection, waiting for the
 * broker's answer each time. Both public operations go through withConnection(), which opens the
 * connection when there is none, runs the one-shot operation and decides whether a failure earns a
 * second try. m_connection is the shared state: non-null counts as open, so open() must undo a
 * half-finished set-up with close(). A publish ends in awaitConfirm(), which relies on the confirm
 * mode that open() switched on.
 */
#include "broker/rabbit_broker_channel.h"

#include "support/logger/logger_extension.h"

#include <amqp_tcp_socket.h>

#include <sys/time.h>

namespace {

constexpr amqp_channel_t kChannel = 1;

// Makes no copy: the result points into `data`, which must outlive the call it is passed to. The
// cast is needed because amqp_bytes_t holds a non-const pointer.
amqp_bytes_t bytesOf(const QByteArray &data)
{
    return amqp_bytes_t{size_t(data.size()), const_cast<char *>(data.constData())};
}

QString textOf(amqp_bytes_t bytes)
{
    return QString::fromUtf8(static_cast<const char *>(bytes.bytes), qsizetype(bytes.len));
}

// Splits the duration into whole seconds and the rest in microseconds: 1500 ms gives 1 s and
// 500000 microseconds.
timeval timevalOf(std::chrono::milliseconds duration)
{
    timeval tv;
    tv.tv_sec = long(duration.count() / 1000);
    tv.tv_usec = long((duration.count() % 1000) * 1000);
    return tv;
}

// What the broker or the library said about a failed call.
QString replyText(const amqp_rpc_reply_t &reply)
{
    switch (reply.reply_type) {
    case AMQP_RESPONSE_NORMAL:
        return {};
    case AMQP_RESPONSE_NONE:
        return QStringLiteral("no reply");
    case AMQP_RESPONSE_LIBRARY_EXCEPTION:
        return QString::fromUtf8(amqp_error_string2(reply.library_error));
    case AMQP_RESPONSE_SERVER_EXCEPTION:
        if (reply.reply.id == AMQP_CONNECTION_CLOSE_METHOD) {
            const auto *close = static_cast<const amqp_connection_close_t *>(reply.reply.decoded);
            return QStringLiteral("connection closed by the broker: %1 %2").arg(close->reply_code).arg(textOf(close->reply_text));
        }
        if (reply.reply.id == AMQP_CHANNEL_CLOSE_METHOD) {
            const auto *close = static_cast<const amqp_channel_close_t *>(reply.reply.decoded);
            return QStringLiteral("channel closed by the broker: %1 %2").arg(close->reply_code).arg(textOf(close->reply_text));
        }
        return QStringLiteral("broker error, method %1").arg(reply.reply.id, 8, 16, QLatin1Char('0'));
    }
    return QStringLiteral("unknown reply");
}

} // namespace

RabbitBrokerChannel::RabbitBrokerChannel(BrokerAddress address, std::chrono::milliseconds timeout)
    : m_address(std::move(address)), m_timeout(timeout)
{
}

RabbitBrokerChannel::~RabbitBrokerChannel()
{
    close();
}

BrokerResult RabbitBrokerChannel::declareQueue(const QString &queue)
{
    return withConnection("declare", [&] { return declareOnce(queue); });
}

BrokerResult RabbitBrokerChannel::publish(const QString &queue, const QByteArray &body)
{
    return withConnection("publish", [&] { return publishOnce(queue, body); });
}

// Makes at most two attempts. With a connection left from an earlier call, a failed first attempt
// leads to a second one on a new connection; with none at the start, the first failure is final,
// since it already happened on a fresh connection.
template <class Operation>
BrokerResult RabbitBrokerChannel::withConnection(const char *what, Operation operation)
{
    // A connection the broker has closed since the last call is only noticed by using it:
    // then the operation runs once more on a fresh connection.
    const bool wasOpen = isOpen();
    for (int attempt = 0; attempt < 2; ++attempt) {
        QString error;
        if (!isOpen() && !open(&error)) {
            return BrokerResult::failed(error);
        }
        BrokerResult result = operation();
        // Unroutable counts as an answer from the broker: it is returned without a retry, and the
        // connection stays open for the next call.
        if (result.status != BrokerResult::Status::failed) {
            return result;
        }
        // A failure of any kind drops the connection, because a channel the broker has closed or a
        // confirmation that arrives late would spoil the next operation.
        close();
        if (attempt == 0 && wasOpen) {
            logI(QStringLiteral("Брокер: %1 не удался [%2], повтор на новом соединении")
                     .arg(QString::fromLatin1(what), result.error));
            continue;
        }
        return result;
    }
    return BrokerResult::failed(QStringLiteral("unreachable"));
}

// Connects, logs in, opens the channel and turns on confirms, in the order the protocol needs. On
// failure it fills `error` and leaves m_connection null.
bool RabbitBrokerChannel::open(QString *error)
{
    m_connection = amqp_new_connection();
    // The connection owns the socket, so destroying the connection in close() releases both.
    amqp_socket_t *socket = amqp_tcp_socket_new(m_connection);
    const timeval timeout = timevalOf(m_timeout);
    const QByteArray host = m_address.host.toUtf8();
    const int status = socket ? amqp_socket_open_noblock(socket, host.constData(), m_address.port, &timeout)
                              : AMQP_STATUS_NO_MEMORY;
    if (status != AMQP_STATUS_OK) {
        *error = QStringLiteral("cannot connect to %1:%2: %3")
                     .arg(m_address.host)
                     .arg(m_address.port)
                     .arg(QString::fromUtf8(amqp_error_string2(status)));
        close();
        return false;
    }
    // The connect call took its time-out as an argument; calls that wait for a broker reply, such
    // as queue.declare, take theirs from this setting.
    amqp_set_rpc_timeout(m_connection, &timeout);

    amqp_table_entry_t property;
    property.key = amqp_cstring_bytes("connection_name");
    property.value.kind = AMQP_FIELD_KIND_UTF8;
    property.value.value.bytes = amqp_cstring_bytes("pos-simulator");
    amqp_table_t properties{1, &property};
    const QByteArray vhost = m_address.vhost.toUtf8();
    const QByteArray user = m_address.user.toUtf8();
    const QByteArray password = m_address.password.toUtf8();
    // Channel limit 0 asks for no limit, 131072 is the largest frame in bytes, and heartbeat 0
    // turns heartbeats off, so a silently lost connection shows only when it is next used.
    const amqp_rpc_reply_t login = amqp_login_with_properties(m_connection, vhost.constData(), 0, 131072, 0, &properties,
                                                              AMQP_SASL_METHOD_PLAIN, user.constData(),
                                                              password.constData());
    if (login.reply_type != AMQP_RESPONSE_NORMAL) {
        *error = QStringLiteral("login as [%1] failed: %2").arg(m_address.user, replyText(login));
        // The error text has to be built before this call, which frees the memory that the reply's
        // details point into.
        close();
        return false;
    }
    amqp_channel_open(m_connection, kChannel);
    amqp_rpc_reply_t reply = amqp_get_rpc_reply(m_connection);
    if (reply.reply_type == AMQP_RESPONSE_NORMAL) {
        // Must come before the first publish: without confirm mode the broker sends no ack, and
        // awaitConfirm() would wait until its time-out.
        amqp_confirm_select(m_connection, kChannel);
        reply = amqp_get_rpc_reply(m_connection);
    }
    if (reply.reply_type != AMQP_RESPONSE_NORMAL) {
        *error = QStringLiteral("channel set-up failed: %1").arg(replyText(reply));
        close();
        return false;
    }
    logI(QStringLiteral("Брокер: соединение открыто host[%1] port[%2] vhost[%3] user[%4]")
             .arg(m_address.host)
             .arg(m_address.port)
             .arg(m_address.vhost, m_address.user));
    return true;
}

void RabbitBrokerChannel::close()
{
    if (!m_connection) {
        return;
    }
    // Polite close when the connection still works; a dead one just goes.
    amqp_connection_close(m_connection, AMQP_REPLY_SUCCESS);
    // Needed even when the polite close fails, since it frees the connection's memory. The null
    // pointer then turns a second close() into a no-op and makes the next operation open a new
    // connection.
    amqp_destroy_connection(m_connection);
    m_connection = nullptr;
}

// Needs an open connection. If the queue exists with other flags, the broker closes the channel,
// and that comes back as a failure.
BrokerResult RabbitBrokerChannel::declareOnce(const QString &queue)
{
    const QByteArray name = queue.toUtf8();
    amqp_queue_declare(m_connection, kChannel, bytesOf(name), /*passive*/ 0, /*durable*/ 1, /*exclusive*/ 0,
                       /*auto_delete*/ 1, amqp_empty_table);
    const amqp_rpc_reply_t reply = amqp_get_rpc_reply(m_connection);
    amqp_maybe_release_buffers(m_connection);
    if (reply.reply_type != AMQP_RESPONSE_NORMAL) {
        return BrokerResult::failed(QStringLiteral("queue.declare [%1]: %2").arg(queue, replyText(reply)));
    }
    return BrokerResult::ok();
}

BrokerResult RabbitBrokerChannel::publishOnce(const QString &queue, const QByteArray &body)
{
    const QByteArray routingKey = queue.toUtf8();
    amqp_basic_properties_t properties;
    // Only flagged fields are sent, so those left unset in this struct do not matter; another
    // property needs its flag added here too.
    properties._flags = AMQP_BASIC_CONTENT_TYPE_FLAG | AMQP_BASIC_CONTENT_ENCODING_FLAG;
    properties.content_type = amqp_cstring_bytes("application/json");
    properties.content_encoding = amqp_cstring_bytes("utf-8");
    // Mandatory: a message for a queue that does not exist comes back instead of vanishing.
    const int status = amqp_basic_publish(m_connection, kChannel, amqp_empty_bytes, bytesOf(routingKey),
                                          /*mandatory*/ 1, /*immediate*/ 0, &properties, bytesOf(body));
    // Success here only means that the message was written out; whether the broker took it is
    // decided by awaitConfirm().
    if (status != AMQP_STATUS_OK) {
        return BrokerResult::failed(QStringLiteral("basic.publish: %1").arg(QString::fromUtf8(amqp_error_string2(status))));
    }
    // One message at a time: the next confirmation is this message's.
    return awaitConfirm();
}

BrokerResult RabbitBrokerChannel::awaitConfirm()
{
    bool returned = false;
    const timeval timeout = timevalOf(m_timeout);
    for (;;) {
        amqp_frame_t frame;
        const int status = amqp_simple_wait_frame_noblock(m_connection, &frame, &timeout);
        if (status != AMQP_STATUS_OK) {
            return BrokerResult::failed(
                QStringLiteral("waiting for the confirmation: %1").arg(QString::fromUtf8(amqp_error_string2(status))));
        }
        if (frame.frame_type != AMQP_FRAME_METHOD) {
            continue;
        }
        switch (frame.payload.method.id) {
        case AMQP_BASIC_ACK_METHOD:
            amqp_maybe_release_buffers(m_connection);
            return returned ? BrokerResult::unroutable() : BrokerResult::ok();
        case AMQP_BASIC_NACK_METHOD:
            amqp_maybe_release_buffers(m_connection);
            return BrokerResult::failed(QStringLiteral("the broker refused the message (basic.nack)"));
        case AMQP_BASIC_RETURN_METHOD: {
            // The returned message's header and body follow; read them off the connection.
            returned = true;
            amqp_message_t message;
            const amqp_rpc_reply_t reply = amqp_read_message(m_connection, frame.channel, &message, 0);
            if (reply.reply_type != AMQP_RESPONSE_NORMAL) {
                return BrokerResult::failed(QStringLiteral("reading a returned message: %1").arg(replyText(reply)));
            }
            amqp_destroy_message(&message);
            // Leaves the switch but not the loop: the ack for the returned message is still to
            // come.
            break;
        }
        // No close-ok is sent back here; the failure makes withConnection() discard the whole
        // connection.
        case AMQP_CHANNEL_CLOSE_METHOD: {
            const auto *close = static_cast<const amqp_channel_close_t *>(frame.payload.method.decoded);
            return BrokerResult::failed(
                QStringLiteral("channel closed by the broker: %1 %2").arg(close->reply_code).arg(textOf(close->reply_text)));
        }
        case AMQP_CONNECTION_CLOSE_METHOD: {
            const auto *close = static_cast<const amqp_connection_close_t *>(frame.payload.method.decoded);
            return BrokerResult::failed(QStringLiteral("connection closed by the broker: %1 %2")
                                            .arg(close->reply_code)
                                            .arg(textOf(close->reply_text)));
        }
        default:
            break;
        }
    }
}
