/*
 * Owns the rabbitmq-c connection and does its blocking work in the thread the worker lives in.
 * Requests wait for the broker's reply and turn a refusal into an AmqpError; between requests, a
 * socket notifier and a heartbeat timer keep the connection read and alive. Messages go through
 * drain() and consumeOneMessage() to the delivered signal. The library may hold frames the socket
 * no longer shows, so the channel operations schedule a drain when they finish. When the link is
 * lost, failConnection() ends the consumers and destroys the connection, and a null m_connection
 * then marks the worker as disconnected.
 */
#include "core/services/amqp/amqp_worker.h"

#include <amqp.h>
#include <amqp_ssl_socket.h>
#include <amqp_tcp_socket.h>

#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

#include <QFile>
#include <QHostAddress>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QTimer>

#include <sys/time.h>

#include <algorithm>

namespace {

// Messages consumed in one turn of the thread's event loop before calls handed over get theirs.
constexpr int kMessagesPerTurn = 32;
// The heartbeat timer ticks this many times per heartbeat period, no slower than once a second
// and no faster than every 50 ms.
constexpr int kHeartbeatTicksPerPeriod = 4;

// Borrows the bytes without copying, so the array must outlive the library call. That is why
// callers keep the UTF-8 form in a named local.
amqp_bytes_t bytesOf(const QByteArray &data)
{
    amqp_bytes_t bytes;
    bytes.len = size_t(data.size());
    bytes.bytes = const_cast<char *>(data.constData());
    return bytes;
}

// Goes by the length, since AMQP strings have no terminating zero. The result is a copy that
// outlives the library's buffers.
QString textOf(amqp_bytes_t bytes)
{
    return QString::fromUtf8(static_cast<const char *>(bytes.bytes), qsizetype(bytes.len));
}

// Splits into whole seconds and the rest in microseconds: 1500 ms gives 1 s and 500000 us.
timeval toTimeval(std::chrono::milliseconds duration)
{
    timeval tv;
    tv.tv_sec = long(duration.count() / 1000);
    tv.tv_usec = long((duration.count() % 1000) * 1000);
    return tv;
}

QString libraryError(int status)
{
    return QString::fromUtf8(amqp_error_string2(status));
}

} // namespace

AmqpWorker::AmqpWorker(QObject *parent) : QObject(parent)
{
    // These types travel in signals to another thread, and queued connections need them
    // registered.
    qRegisterMetaType<AmqpError>();
    qRegisterMetaType<std::optional<AmqpError>>();
}

AmqpWorker::~AmqpWorker()
{
    // The notifier must go before the connection is destroyed, since that closes the socket.
    stopWatching();
    if (m_connection) {
        amqp_destroy_connection(m_connection);
        m_connection = nullptr;
    }
}

void AmqpWorker::requireConnection(const char *operation) const
{
    if (!m_connection) {
        throw AmqpError(AmqpError::Kind::State, QStringLiteral("%1: no open connection").arg(QLatin1String(operation)));
    }
}

void AmqpWorker::connectOnce(const AmqpConnectionSettings &settings)
{
    // An open connection is kept as it is, and the settings passed in are then not looked at.
    if (m_connection) {
        return;
    }
    // Held in a local until the login succeeds. Each failure below destroys it, which frees its
    // socket too, and leaves m_connection null for the next attempt.
    amqp_connection_state_t connection = amqp_new_connection();
    amqp_socket_t *socket = settings.tls ? amqp_ssl_socket_new(connection) : amqp_tcp_socket_new(connection);
    if (!socket) {
        amqp_destroy_connection(connection);
        throw AmqpError(AmqpError::Kind::ConnectionFailed, QStringLiteral("could not create a socket"));
    }
    if (settings.tls) {
        // The certificate must chain to a trusted CA and name the host. rabbitmq-c compares
        // names only: a broker given by its address is matched against the certificate's IP
        // addresses by OpenSSL during the handshake instead.
        amqp_ssl_socket_set_verify_peer(socket, 1);
        const QHostAddress address(settings.host);
        // A host name does not parse as an address and leaves this null; that decides which of the
        // two checks applies.
        if (address.isNull()) {
            amqp_ssl_socket_set_verify_hostname(socket, 1);
        } else {
            amqp_ssl_socket_set_verify_hostname(socket, 0);
            auto *context = static_cast<SSL_CTX *>(amqp_ssl_socket_get_context(socket));
            const QByteArray ip = settings.host.toLatin1();
            // Must be set before the socket opens, as the TLS handshake takes place during the
            // opening. OpenSSL returns 1 for success here, unlike rabbitmq-c's status codes.
            if (!context || X509_VERIFY_PARAM_set1_ip_asc(SSL_CTX_get0_param(context), ip.constData()) != 1) {
                amqp_destroy_connection(connection);
                throw AmqpError(AmqpError::Kind::ConnectionFailed,
                                QStringLiteral("TLS: the address %1 cannot be checked").arg(settings.host));
            }
        }
        const QByteArray caFile = QFile::encodeName(settings.caFile);
        const int loaded = amqp_ssl_socket_set_cacert(socket, caFile.constData());
        if (loaded != AMQP_STATUS_OK) {
            amqp_destroy_connection(connection);
            throw AmqpError(AmqpError::Kind::ConnectionFailed,
                            QStringLiteral("TLS: the CA certificates [%1] cannot be read: %2").arg(settings.caFile, libraryError(loaded)));
        }
    }
    timeval socketTimeout = toTimeval(settings.socketTimeout);
    const QByteArray host = settings.host.toUtf8();
    const int opened = amqp_socket_open_noblock(socket, host.constData(), settings.port, &socketTimeout);
    if (opened != AMQP_STATUS_OK) {
        amqp_destroy_connection(connection);
        throw AmqpError(AmqpError::Kind::ConnectionFailed, QStringLiteral("%1:%2%3 %4")
                                                               .arg(settings.host)
                                                               .arg(settings.port)
                                                               .arg(settings.tls ? QStringLiteral(" (TLS)") : QString())
                                                               .arg(libraryError(opened)));
    }
    // Two separate limits: with the defaults the login handshake may take 10 seconds and a later
    // request 30 before it counts as timed out.
    timeval handshake = toTimeval(settings.socketTimeout);
    amqp_set_handshake_timeout(connection, &handshake);
    timeval rpc = toTimeval(settings.requestTimeout);
    amqp_set_rpc_timeout(connection, &rpc);

    const QByteArray name = settings.connectionName.toUtf8();
    // consumer_cancel_notify: a deleted queue ends its consumer with basic.cancel instead of
    // leaving it silently without messages.
    amqp_table_entry_t capabilities[1];
    capabilities[0].key = amqp_cstring_bytes("consumer_cancel_notify");
    capabilities[0].value.kind = AMQP_FIELD_KIND_BOOLEAN;
    capabilities[0].value.value.boolean = 1;
    // The table only points at the capabilities, the name and these entries, so they all have to
    // stay in scope until the login call returns.
    amqp_table_entry_t properties[2];
    properties[0].key = amqp_cstring_bytes("connection_name");
    properties[0].value.kind = AMQP_FIELD_KIND_UTF8;
    properties[0].value.value.bytes = bytesOf(name);
    properties[1].key = amqp_cstring_bytes("capabilities");
    properties[1].value.kind = AMQP_FIELD_KIND_TABLE;
    properties[1].value.value.table.num_entries = 1;
    properties[1].value.value.table.entries = capabilities;
    amqp_table_t table;
    table.num_entries = 2;
    table.entries = properties;

    const QByteArray vhost = settings.virtualHost.toUtf8();
    const QByteArray user = settings.user.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    const amqp_rpc_reply_t reply =
        amqp_login_with_properties(connection, vhost.constData(), settings.maxChannels, settings.maxFrameSize,
                                   settings.heartbeatSeconds, &table, AMQP_SASL_METHOD_PLAIN, user.constData(),
                                   password.constData());
    // A failed login has three forms: an error in the library or the link, a connection.close from
    // the broker with its reason, or anything else.
    if (reply.reply_type != AMQP_RESPONSE_NORMAL) {
        QString reason;
        if (reply.reply_type == AMQP_RESPONSE_LIBRARY_EXCEPTION) {
            reason = libraryError(reply.library_error);
        } else if (reply.reply.id == AMQP_CONNECTION_CLOSE_METHOD) {
            // The decoded reply lives in the connection's memory, so its text is copied before the
            // connection is destroyed.
            const auto *close = static_cast<amqp_connection_close_t *>(reply.reply.decoded);
            reason = QStringLiteral("%1 %2").arg(close->reply_code).arg(textOf(close->reply_text));
        } else {
            reason = QStringLiteral("login refused");
        }
        amqp_destroy_connection(connection);
        throw AmqpError(AmqpError::Kind::ConnectionFailed, reason);
    }
    // From here on the worker owns the connection, and closeConnection(), failConnection() or the
    // destructor frees it.
    m_connection = connection;
    m_tls = settings.tls;
    // Numbering starts again with each connection. Channel 0 belongs to the connection itself.
    m_nextChannel = 1;
    // The negotiated period, which may differ from the one asked for. Zero means no heartbeats,
    // and startWatching() then creates no timer.
    m_heartbeat = std::chrono::seconds(std::max(0, amqp_get_heartbeat(connection)));
    // At least one, because zero would make the allowed silence zero and fail the connection on
    // the first tick.
    m_missedHeartbeats = std::max(1, settings.missedHeartbeats);
    m_lastReceived = m_lastSent = std::chrono::steady_clock::now();
    startWatching();
    // The broker may have sent more than the handshake's frames already.
    scheduleDrain();
}

// Judges the request just sent, so it must follow that request directly. It returns only on
// success; on a lost or closed connection m_connection is already null when it throws. With
// reportAsync set, a close by the broker is also announced through asyncError.
void AmqpWorker::checkReply(const char *operation, int channel, bool reportAsync)
{
    const amqp_rpc_reply_t reply = amqp_get_rpc_reply(m_connection);
    switch (reply.reply_type) {
    case AMQP_RESPONSE_NORMAL:
        return;
    case AMQP_RESPONSE_NONE:
        throw AmqpError(AmqpError::Kind::Protocol, QStringLiteral("%1: no reply").arg(QLatin1String(operation)));
    case AMQP_RESPONSE_LIBRARY_EXCEPTION: {
        // A timeout leaves the connection and its consumers in place; only this request fails.
        if (reply.library_error == AMQP_STATUS_TIMEOUT) {
            throw AmqpError(AmqpError::Kind::Timeout,
                            QStringLiteral("%1: the broker did not answer").arg(QLatin1String(operation)));
        }
        // Other library errors mean the link cannot be used any further. The error object has its
        // own copy of the text, so it can still be thrown after the connection is destroyed.
        const AmqpError error(AmqpError::Kind::ConnectionClosed,
                              QStringLiteral("%1: %2").arg(QLatin1String(operation), libraryError(reply.library_error)));
        failConnection(error);
        throw error;
    }
    case AMQP_RESPONSE_SERVER_EXCEPTION:
        break;
    }
    // The broker closed just this channel. Its reason is copied first, then the close is confirmed
    // as the protocol demands, and the connection stays open for other channels.
    if (reply.reply.id == AMQP_CHANNEL_CLOSE_METHOD) {
        const auto *close = static_cast<amqp_channel_close_t *>(reply.reply.decoded);
        const AmqpError error(AmqpError::Kind::ChannelClosed,
                              QStringLiteral("%1: %2 %3").arg(QLatin1String(operation)).arg(close->reply_code).arg(textOf(close->reply_text)),
                              close->reply_code);
        amqp_channel_close_ok_t ok;
        amqp_send_method(m_connection, amqp_channel_t(channel), AMQP_CHANNEL_CLOSE_OK_METHOD, &ok);
        // The consumers of this channel get the error and so emit failed() rather than done().
        endConsumers(channel, error);
        if (reportAsync) {
            emit asyncError(error);
        }
        throw error;
    }
    if (reply.reply.id == AMQP_CONNECTION_CLOSE_METHOD) {
        const auto *close = static_cast<amqp_connection_close_t *>(reply.reply.decoded);
        const AmqpError error(AmqpError::Kind::ConnectionClosed,
                              QStringLiteral("%1: %2 %3").arg(QLatin1String(operation)).arg(close->reply_code).arg(textOf(close->reply_text)),
                              close->reply_code);
        amqp_connection_close_ok_t ok;
        // Confirmed on channel 0 and before failConnection(), which destroys the connection needed
        // for sending.
        amqp_send_method(m_connection, 0, AMQP_CONNECTION_CLOSE_OK_METHOD, &ok);
        // Without an error the consumers end with done(); the reason reaches the client through
        // the exception and asyncError.
        failConnection(std::nullopt);
        if (reportAsync) {
            emit asyncError(error);
        }
        throw error;
    }
    throw AmqpError(AmqpError::Kind::Protocol, QStringLiteral("%1: unexpected reply").arg(QLatin1String(operation)));
}

int AmqpWorker::openChannel()
{
    requireConnection("channel.open");
    // Frames that came in with the reply (a delivery right after consume-ok, say) are left in
    // rabbitmq-c's buffer, where the socket notifier cannot see them.
    const auto drainAfter = qScopeGuard([this] { scheduleDrain(); });
    // The number is used up even if opening fails, so a number the broker has refused is not tried
    // again on this connection.
    const int channel = m_nextChannel++;
    amqp_channel_open(m_connection, amqp_channel_t(channel));
    // The connect that opens the channel reports its own failure.
    checkReply("channel.open", channel, /*reportAsync*/ false);
    return channel;
}

void AmqpWorker::declareQueuePassive(int channel, const QString &queue)
{
    requireConnection("queue.declare");
    const auto drainAfter = qScopeGuard([this] { scheduleDrain(); });
    const QByteArray name = queue.toUtf8();
    // Passive only asks whether the queue exists and creates nothing. A missing queue makes the
    // broker close the channel, which checkReply() throws as ChannelClosed.
    amqp_queue_declare(m_connection, amqp_channel_t(channel), bytesOf(name), /*passive*/ 1, /*durable*/ 1,
                       /*exclusive*/ 0, /*auto_delete*/ 1, amqp_empty_table);
    checkReply("queue.declare", channel);
}

void AmqpWorker::consume(int channel, const QString &queue, const QString &consumerTag)
{
    requireConnection("basic.consume");
    const auto drainAfter = qScopeGuard([this] { scheduleDrain(); });
    const QByteArray name = queue.toUtf8();
    const QByteArray tag = consumerTag.toUtf8();
    // Exclusive: a second screen with the same terminal id (a cloned POS image, another data
    // folder) is refused by the broker instead of splitting the messages with this one.
    amqp_basic_consume(m_connection, amqp_channel_t(channel), bytesOf(name), bytesOf(tag), /*no_local*/ 0,
                       /*no_ack*/ 1, /*exclusive*/ 1, amqp_empty_table);
    // Throws on refusal, so the tag below is recorded only for a consumer the broker accepted. No
    // message is emitted in between, because draining waits for the event loop.
    checkReply("basic.consume", channel);
    m_consumers.insert(consumerTag, channel);
}

void AmqpWorker::closeChannel(int channel)
{
    // Channels end with their connection, so there is nothing left to close and no reason to
    // throw.
    if (!m_connection) {
        return;
    }
    const auto drainAfter = qScopeGuard([this] { scheduleDrain(); });
    // Ended before the request, so messages that still arrive while the broker answers find no
    // consumer in the client.
    endConsumers(channel, std::nullopt);
    const amqp_rpc_reply_t reply = amqp_channel_close(m_connection, amqp_channel_t(channel), AMQP_REPLY_SUCCESS);
    // A timeout is tolerated and the connection kept; another library error means the link is
    // lost.
    if (reply.reply_type == AMQP_RESPONSE_LIBRARY_EXCEPTION && reply.library_error != AMQP_STATUS_TIMEOUT) {
        failConnection(std::nullopt);
    }
}

// Does nothing without a connection, so the client's close() and its destructor may both call it.
// The reply to the close is not examined, since the connection is destroyed either way.
void AmqpWorker::closeConnection()
{
    if (!m_connection) {
        return;
    }
    endConsumers(std::nullopt, std::nullopt);
    stopWatching();
    amqp_connection_close(m_connection, AMQP_REPLY_SUCCESS);
    amqp_destroy_connection(m_connection);
    m_connection = nullptr;
}

// No channel means the consumers of all channels; no error means a normal end. With one consumer
// on channel 1 and one on channel 2, passing 1 ends the first and leaves the second.
void AmqpWorker::endConsumers(std::optional<int> channel, const std::optional<AmqpError> &error)
{
    for (auto it = m_consumers.begin(); it != m_consumers.end();) {
        if (!channel || it.value() == *channel) {
            const QString tag = it.key();
            // Erased before the signal, so each entry is reported once; erase() also gives the
            // next valid position for the loop.
            it = m_consumers.erase(it);
            emit consumerEnded(tag, error);
        } else {
            ++it;
        }
    }
}

// Leaves the worker ready for another connectOnce(). Callers must not use m_connection afterwards,
// nor data the library decoded for it.
void AmqpWorker::failConnection(const std::optional<AmqpError> &error)
{
    endConsumers(std::nullopt, error);
    stopWatching();
    if (m_connection) {
        amqp_destroy_connection(m_connection);
        m_connection = nullptr;
    }
}

void AmqpWorker::startWatching()
{
    stopWatching();
    m_readable = std::make_unique<QSocketNotifier>(qintptr(amqp_get_sockfd(m_connection)), QSocketNotifier::Read);
    connect(m_readable.get(), &QSocketNotifier::activated, this, &AmqpWorker::onReadable);
    if (m_heartbeat.count() > 0) {
        // A 2 second period gives a tick of 500 ms. The default 5 seconds would give 1250 ms and
        // is cut to 1000 ms.
        const auto tick = std::clamp(std::chrono::duration_cast<std::chrono::milliseconds>(m_heartbeat) / kHeartbeatTicksPerPeriod,
                                     std::chrono::milliseconds(50), std::chrono::milliseconds(1000));
        m_heartbeatTimer = std::make_unique<QTimer>();
        m_heartbeatTimer->setTimerType(Qt::PreciseTimer);
        m_heartbeatTimer->setInterval(tick);
        connect(m_heartbeatTimer.get(), &QTimer::timeout, this, &AmqpWorker::keepAlive);
        m_heartbeatTimer->start();
    }
}

void AmqpWorker::stopWatching()
{
    // The notifier goes before the socket closes, so it never watches a closed descriptor.
    m_readable.reset();
    m_heartbeatTimer.reset();
}

// Any incoming data, not just a heartbeat, restarts the silence that keepAlive() measures.
void AmqpWorker::onReadable()
{
    // Readable also means closed or failed: rabbitmq-c then tells which.
    m_lastReceived = std::chrono::steady_clock::now();
    drain();
}

// Several requests in a row share one pending drain. The zero timer lets the current call return
// first, so messages are not emitted from inside a request.
void AmqpWorker::scheduleDrain()
{
    if (m_drainScheduled || !m_connection) {
        return;
    }
    m_drainScheduled = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before draining, so that drain() can schedule the next turn itself.
        m_drainScheduled = false;
        // Over TLS, records the library has read off the socket wait inside it, where neither
        // the notifier nor rabbitmq-c's buffer shows them: a read finds them (or nothing).
        if (m_tls || hasBufferedInput()) {
            drain();
        }
    });
}

bool AmqpWorker::hasBufferedInput() const
{
    // Two places are checked: bytes not yet parsed into frames, and whole frames set aside while
    // the library waited for a reply.
    return m_connection && (amqp_data_in_buffer(m_connection) || amqp_frames_enqueued(m_connection));
}

// Takes at most 32 messages and leaves the rest to a later turn: 100 buffered messages need four
// turns of 32, 32, 32 and 4. Calls from the client can run in between.
void AmqpWorker::drain()
{
    for (int consumed = 0; consumed < kMessagesPerTurn; ++consumed) {
        // Checked on each round, because the previous message may have turned out to be a close
        // that destroyed the connection.
        if (!m_connection || !consumeOneMessage()) {
            return;
        }
    }
    // Reached only when the full share was used. Data still in the socket itself makes the
    // notifier fire again without help.
    if (m_tls || hasBufferedInput()) {
        scheduleDrain();
    }
}

// Does two jobs on each tick: gives up on a broker that has been silent too long, and sends the
// client's own heartbeat when it is due.
void AmqpWorker::keepAlive()
{
    if (!m_connection || m_heartbeat.count() == 0) {
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    const auto silence = now - m_lastReceived;
    if (silence >= m_heartbeat * m_missedHeartbeats) {
        const AmqpError error(AmqpError::Kind::HeartbeatMissed,
                              QStringLiteral("no frame from the broker for %1 s (%2 heartbeats missed)")
                                  .arg(std::chrono::duration_cast<std::chrono::seconds>(silence).count())
                                  .arg(m_missedHeartbeats));
        // Emitted before the consumers are ended, so the client learns the reason before its
        // streams stop.
        emit asyncError(error);
        failConnection(error);
        return;
    }
    // Sent on the last tick before the period ends, so that it is never late by a tick.
    if (now - m_lastSent + m_heartbeatTimer->intervalAsDuration() > m_heartbeat) {
        // With a period of 5 seconds and a tick of 1, this is reached once more than 4 seconds
        // have passed since the last heartbeat. Other frames sent do not reset that time.
        // Heartbeats belong on channel 0.
        amqp_frame_t heartbeat{};
        heartbeat.frame_type = AMQP_FRAME_HEARTBEAT;
        heartbeat.channel = 0;
        const int status = amqp_send_frame(m_connection, &heartbeat);
        if (status != AMQP_STATUS_OK) {
            const AmqpError error(AmqpError::Kind::ConnectionClosed, libraryError(status));
            emit asyncError(error);
            failConnection(std::nullopt);
            return;
        }
        m_lastSent = now;
    }
}

// Returns true when another read is worthwhile, and false when nothing complete is waiting or the
// connection failed. Frames other than messages also count as true.
bool AmqpWorker::consumeOneMessage()
{
    // Lets the library reuse memory from frames already handled, so pointers into earlier frames
    // are invalid from here.
    amqp_maybe_release_buffers(m_connection);
    amqp_envelope_t envelope;
    // A zero timeout: only what has arrived is read; a message not yet complete waits for the
    // notifier.
    timeval immediately{0, 0};
    const amqp_rpc_reply_t reply = amqp_consume_message(m_connection, &envelope, &immediately, 0);
    if (reply.reply_type == AMQP_RESPONSE_NORMAL) {
        // Tag and body are copied out before the envelope that holds them is destroyed.
        const QString tag = textOf(envelope.consumer_tag);
        const QByteArray body(static_cast<const char *>(envelope.message.body.bytes), qsizetype(envelope.message.body.len));
        amqp_destroy_envelope(&envelope);
        emit delivered(tag, body);
        return true;
    }
    if (reply.reply_type != AMQP_RESPONSE_LIBRARY_EXCEPTION) {
        return false;
    }
    switch (reply.library_error) {
    // The usual end of a drain: no complete message has arrived, and the connection is fine.
    case AMQP_STATUS_TIMEOUT:
        return false;
    // The next frame is no delivery, for instance a close or a cancel. True lets drain() go on to
    // messages behind it.
    case AMQP_STATUS_UNEXPECTED_STATE:
        handleUnexpectedFrame();
        return true;
    case AMQP_STATUS_HEARTBEAT_TIMEOUT: {
        // The library's own heartbeat check gave up first; the outcome is the same as in
        // keepAlive(), and the consumers end with the error.
        const AmqpError error(AmqpError::Kind::HeartbeatMissed, QStringLiteral("no heartbeat from the broker"));
        emit asyncError(error);
        failConnection(error);
        return false;
    }
    default: {
        // Any other status counts as a lost connection. The reason goes out through asyncError,
        // while the consumers end without an error.
        const AmqpError error(AmqpError::Kind::ConnectionClosed, libraryError(reply.library_error));
        emit asyncError(error);
        failConnection(std::nullopt);
        return false;
    }
    }
}

// Takes one frame that is not a delivery off the queue and acts on it. Left there, it would stop
// consumeOneMessage() again on the next read.
void AmqpWorker::handleUnexpectedFrame()
{
    // The frame was put back by amqp_consume_message, so it is there without waiting.
    amqp_frame_t frame;
    timeval immediately{0, 0};
    const int status = amqp_simple_wait_frame_noblock(m_connection, &frame, &immediately);
    if (status == AMQP_STATUS_TIMEOUT) {
        return;
    }
    if (status != AMQP_STATUS_OK) {
        const AmqpError error(AmqpError::Kind::ConnectionClosed, libraryError(status));
        emit asyncError(error);
        failConnection(std::nullopt);
        return;
    }
    // Only method frames carry a close or a cancel; other kinds are dropped.
    if (frame.frame_type != AMQP_FRAME_METHOD) {
        return;
    }
    switch (frame.payload.method.id) {
    case AMQP_CHANNEL_CLOSE_METHOD: {
        const auto *close = static_cast<amqp_channel_close_t *>(frame.payload.method.decoded);
        // Copies the code and the text out of the decoded frame, so the error does not depend on
        // the library's memory.
        const AmqpError error(AmqpError::Kind::ChannelClosed,
                              QStringLiteral("%1 %2").arg(close->reply_code).arg(textOf(close->reply_text)), close->reply_code);
        amqp_channel_close_ok_t ok;
        amqp_send_method(m_connection, frame.channel, AMQP_CHANNEL_CLOSE_OK_METHOD, &ok);
        emit asyncError(error);
        // Unlike in checkReply(), the consumers end with done() here, because no request is
        // waiting and asyncError has carried the reason.
        endConsumers(int(frame.channel), std::nullopt);
        break;
    }
    case AMQP_CONNECTION_CLOSE_METHOD: {
        const auto *close = static_cast<amqp_connection_close_t *>(frame.payload.method.decoded);
        const AmqpError error(AmqpError::Kind::ConnectionClosed,
                              QStringLiteral("%1 %2").arg(close->reply_code).arg(textOf(close->reply_text)), close->reply_code);
        amqp_connection_close_ok_t ok;
        // The confirmation has to go out before failConnection() destroys the connection.
        amqp_send_method(m_connection, 0, AMQP_CONNECTION_CLOSE_OK_METHOD, &ok);
        emit asyncError(error);
        failConnection(std::nullopt);
        break;
    }
    case AMQP_BASIC_CANCEL_METHOD: {
        // The broker cancelled a consumer (its queue was deleted): that stream ends.
        const auto *cancel = static_cast<amqp_basic_cancel_t *>(frame.payload.method.decoded);
        const QString tag = textOf(cancel->consumer_tag);
        // Reported only if the tag was still registered, so a consumer that has already ended is
        // not ended twice.
        if (m_consumers.remove(tag) > 0) {
            emit consumerEnded(tag, std::nullopt);
        }
        break;
    }
    // Other methods need no answer here; reading them has already removed them from the queue.
    default:
        break;
    }
}
