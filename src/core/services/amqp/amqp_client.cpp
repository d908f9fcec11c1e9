/*
 * Runs blocking AMQP work on a worker thread and offers it as coroutines to the thread that owns
 * the client. An operation wraps a lambda in a WorkerCall and awaits it, while deliveries,
 * consumer ends and errors outside a call arrive as signals from the worker. Deliveries are routed
 * by consumer tag through m_consumers, which holds weak pointers: the caller of consume() keeps
 * the stream alive. m_closed is final, so after close() no new connection is attempted.
 */
#include "core/services/amqp/amqp_client.h"

#include "core/services/amqp/amqp_worker.h"
#include "core/services/amqp_service.h"
#include "core/services/amqp/worker_call.h"
#include "support/time/timer.h"

#include <atomic>

namespace {

// Clients and channels draw from the same counter, which starts at 1: if client 1 opens a channel
// next, that channel has identity 2.
int nextIdentity()
{
    static std::atomic<int> counter{0};
    return ++counter;
}

} // namespace

AmqpClient::AmqpClient(AmqpConnectionSettings settings, QObject *parent)
    : QObject(parent), m_settings(std::move(settings)), m_identity(nextIdentity())
{
    m_thread.setObjectName(QStringLiteral("amqp-%1").arg(m_identity));
    // Created without a parent, because Qt does not move an object with a parent to another
    // thread. The finished signal deletes it instead.
    m_worker = new AmqpWorker;
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    // The worker lives in another thread, so these connections are queued and the slots run in the
    // client's thread, in the order of the emits.
    connect(m_worker, &AmqpWorker::delivered, this, &AmqpClient::onDelivered);
    connect(m_worker, &AmqpWorker::consumerEnded, this, &AmqpClient::onConsumerEnded);
    connect(m_worker, &AmqpWorker::asyncError, this, &AmqpClient::error);
    m_thread.start();
}

AmqpClient::~AmqpClient()
{
    // Whatever the worker still has queued runs first; then the connection closes and the
    // thread ends.
    QMetaObject::invokeMethod(m_worker, [worker = m_worker] { worker->closeConnection(); },
                              Qt::BlockingQueuedConnection);
    m_thread.quit();
    // A QThread must not be destroyed while it runs, so the destructor waits for the event loop to
    // end.
    m_thread.wait();
    qCInfo(lcAmqp).noquote() << QStringLiteral(" [*] AMQP поток клиента завершен client[%1]").arg(m_identity);
}

QCoro::Task<> AmqpClient::ensureConnected()
{
    if (m_closed) {
        throw AmqpError(AmqpError::Kind::State, QStringLiteral("the client is closed"));
    }
    QString lastError;
    // Zero or a negative setting still gives one attempt. With the defaults, 5 attempts have 4
    // waits of 1500 ms between them, 6 seconds on top of the connecting itself.
    const int attempts = std::max(1, m_settings.connectionAttempts);
    for (int attempt = 1; attempt <= attempts && !m_closed; ++attempt) {
        // The call is a named local: GCC 12 mishandles temporaries that live across co_await.
        WorkerCall<void> call(m_worker, [worker = m_worker, settings = m_settings] { worker->connectOnce(settings); });
        try {
            co_await call;
            co_return;
        } catch (const AmqpError &error) {
            // Only the text survives to the final error. It already begins with its kind name, so
            // that name appears again inside the last message.
            lastError = error.message();
        }
        if (m_closed) {
            break;
        }
        if (attempt < attempts) {
            co_await delay(m_settings.reconnectWait);
        }
    }
    if (m_closed) {
        // Closed while connecting: no further attempt, not even after the wait between two.
        throw AmqpError(AmqpError::Kind::State, QStringLiteral("the client is closed"));
    }
    throw AmqpError(AmqpError::Kind::ConnectionFailed,
                    QStringLiteral("no connection after %1 attempts: %2").arg(attempts).arg(lastError));
}

QCoro::Task<std::shared_ptr<AmqpChannel>> AmqpClient::channel()
{
    // Called for each new channel; with a connection already open, the worker's connectOnce()
    // returns at once.
    co_await ensureConnected();
    WorkerCall<int> call(m_worker, [worker = m_worker] { return worker->openChannel(); });
    const int number = co_await call;
    co_return std::make_shared<AmqpChannel>(this, number);
}

QCoro::Task<> AmqpClient::close()
{
    if (m_closed) {
        co_return;
    }
    // Set before the wait, so that an ensureConnected() suspended in its delay sees it on waking
    // and stops.
    m_closed = true;
    WorkerCall<void> call(m_worker, [worker = m_worker] { worker->closeConnection(); });
    co_await call;
}

void AmqpClient::registerConsumer(const QString &tag, AmqpConsumer *consumer)
{
    m_consumers.insert(tag, consumer);
}

void AmqpClient::onDelivered(const QString &tag, const QByteArray &body)
{
    // Null when the tag is unknown or its consumer has been destroyed; the message is then
    // dropped.
    if (auto consumer = m_consumers.value(tag)) {
        consumer->deliver(body);
    }
}

void AmqpClient::onConsumerEnded(const QString &tag, const std::optional<AmqpError> &error)
{
    // Taken out before end() runs, so later deliveries with this tag find nothing.
    if (auto consumer = m_consumers.take(tag)) {
        consumer->end(error);
    }
}

AmqpChannel::AmqpChannel(AmqpClient *client, int number) : m_client(client), m_number(number), m_identity(nextIdentity()) {}

QCoro::Task<> AmqpChannel::declareQueuePassive(const QString &queue)
{
    if (!m_client) {
        throw AmqpError(AmqpError::Kind::State, QStringLiteral("the client is gone"));
    }
    WorkerCall<void> call(m_client->worker(), [worker = m_client->worker(), number = m_number, queue] {
        worker->declareQueuePassive(number, queue);
    });
    co_await call;
}

QCoro::Task<std::shared_ptr<AmqpConsumer>> AmqpChannel::consume(const QString &queue, const QString &consumerTag)
{
    if (!m_client) {
        throw AmqpError(AmqpError::Kind::State, QStringLiteral("the client is gone"));
    }
    // This pointer is the only owner until the caller gets it. If the worker refuses the request,
    // the consumer dies with the coroutine and its map entry turns null.
    auto consumer = std::make_shared<AmqpConsumer>(consumerTag);
    // Registered first: a delivery may follow the broker's consume-ok at once.
    m_client->registerConsumer(consumerTag, consumer.get());
    // The strings are captured by value because the lambda runs in the worker's thread.
    WorkerCall<void> call(m_client->worker(), [worker = m_client->worker(), number = m_number, queue, consumerTag] {
        worker->consume(number, queue, consumerTag);
    });
    co_await call;
    co_return consumer;
}

QCoro::Task<> AmqpChannel::close()
{
    if (!m_client) {
        co_return;
    }
    WorkerCall<void> call(m_client->worker(), [worker = m_client->worker(), number = m_number] { worker->closeChannel(number); });
    co_await call;
}

// Only the first end counts. The flag is set before the signal, so a slot that calls isEnded()
// already gets true.
void AmqpConsumer::end(const std::optional<AmqpError> &error)
{
    if (m_ended) {
        return;
    }
    m_ended = true;
    if (error) {
        emit failed(*error);
    } else {
        emit done();
    }
}
