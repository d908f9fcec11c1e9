#pragma once

#include "core/services/amqp/amqp_connection_settings.h"
#include "core/services/amqp/amqp_error.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <chrono>
#include <memory>
#include <optional>

class QSocketNotifier;
class QTimer;
struct amqp_connection_state_t_;

// The blocking side of one AMQP connection, living on its own thread. Every method runs on
// that thread (AmqpClient hands them over); results and errors of the calls are returned or
// thrown, and what the broker does by itself (deliveries, closing a channel or the connection,
// a missed heartbeat) is reported through the signals.
//
// The thread never waits on the socket: a notifier reads what the broker sends as soon as it
// arrives, so a call handed over is answered at once and a delivery goes out without waiting
// for a tick. Heartbeats are kept here, not left to rabbitmq-c, which looks at them only inside
// its own waits: on a timer, the worker sends its own heartbeat every period and gives the
// connection up after `missedHeartbeats` periods in which the broker sent nothing, so that a
// broker that stopped or a connection that went half-open is noticed.
class AmqpWorker : public QObject {
    Q_OBJECT

public:
    explicit AmqpWorker(QObject *parent = nullptr);
    ~AmqpWorker() override;

    // One connection attempt: TCP, handshake and login. Throws AmqpError.
    void connectOnce(const AmqpConnectionSettings &settings);
    bool isConnected() const { return m_connection != nullptr; }
    // Opens a new channel and returns its number. Throws AmqpError.
    int openChannel();
    void declareQueuePassive(int channel, const QString &queue);
    void consume(int channel, const QString &queue, const QString &consumerTag);
    void closeChannel(int channel);
    void closeConnection();

signals:
    void delivered(const QString &consumerTag, const QByteArray &body);
    // A consumer stream ended: with an error when the link failed, without when it was closed.
    void consumerEnded(const QString &consumerTag, const std::optional<AmqpError> &error);
    // An error the broker or the link raised outside any call.
    void asyncError(const AmqpError &error);

private:
    // The socket notifier and the heartbeat timer of the open connection.
    void startWatching();
    void stopWatching();
    void onReadable();
    // Consumes what rabbitmq-c has read and buffered, a bounded number of messages at a time so
    // that calls handed over meanwhile are answered in between.
    void drain();
    void scheduleDrain();
    // Consumes one complete message if one is there (or handles the method frame that came in
    // its place, such as a channel's close); false when nothing is (or the link failed).
    bool consumeOneMessage();
    bool hasBufferedInput() const;
    // Sends a heartbeat when one is due and gives the connection up when the broker has been
    // silent for the allowed number of heartbeats.
    void keepAlive();
    void handleUnexpectedFrame();
    // Throws the failure of the last request. With `reportAsync`, a channel or connection that
    // the broker closed is also reported through `asyncError`; a call whose caller reports its
    // failure itself (the channel open of a connect) passes false, so it is reported once.
    void checkReply(const char *operation, int channel, bool reportAsync = true);
    void requireConnection(const char *operation) const;
    // Drops the connection after it failed and ends every consumer stream.
    void failConnection(const std::optional<AmqpError> &error);
    void endConsumers(std::optional<int> channel, const std::optional<AmqpError> &error);

    amqp_connection_state_t_ *m_connection = nullptr;
    int m_nextChannel = 1;
    QHash<QString, int> m_consumers; // consumer tag → channel
    std::unique_ptr<QSocketNotifier> m_readable;
    std::unique_ptr<QTimer> m_heartbeatTimer;
    bool m_drainScheduled = false;
    // The open connection runs over TLS.
    bool m_tls = false;
    // Heartbeats of the open connection, in wire time: the socket's time, not the program's
    // clock. The negotiated period (0: off), the allowed silence, and the last frame each way.
    std::chrono::seconds m_heartbeat{0};
    int m_missedHeartbeats = 3;
    std::chrono::steady_clock::time_point m_lastReceived;
    std::chrono::steady_clock::time_point m_lastSent;
};
