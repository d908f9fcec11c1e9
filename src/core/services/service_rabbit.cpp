#include "core/services/service_rabbit.h"

#include "core/models/log_text.h"
#include "core/services/link/clock_step.h"
#include "core/services/amqp_service.h"
#include "core/services/service_app_context.h"
#include "core/services/service_connection_health.h"
#include "core/services/service_payloads.h"
#include "support/async/attempt.h"
#include "support/async/completion.h"
#include "support/async/run_detached.h"
#include "support/async/with_timeout.h"
#include "support/json/raw_json_mask.h"
#include "support/logger/log_values.h"
#include "support/logger/logger_extension.h"
#include "support/reporting/error_reporter.h"
#include "support/reporting/error_reports.h"
#include "support/rest/any_error.h"
#include "support/time/timer.h"

#include <QCoroFuture>
#include <QObject>

#include <stdexcept>
#include <utility>

namespace {

QString identityOf(const AmqpClient *client)
{
    return client ? QString::number(client->identity()) : QStringLiteral("null");
}

QString identityOf(const AmqpChannel *channel)
{
    return channel ? QString::number(channel->identity()) : QStringLiteral("null");
}

// A copy of an error handed over by reference, to keep beyond the call.
std::exception_ptr copyOf(const std::exception &error)
{
    if (const auto *amqp = dynamic_cast<const AmqpError *>(&error)) {
        return std::make_exception_ptr(AmqpError(*amqp));
    }
    return std::make_exception_ptr(std::runtime_error(error.what()));
}

} // namespace

ServiceRabbit::ServiceRabbit(Collaborators collaborators) : m_collaborators(std::move(collaborators)) {}
ServiceRabbit::~ServiceRabbit() = default;

int ServiceRabbit::parsePort(const QString &text)
{
    bool ok = false;
    const int port = text.trimmed().toInt(&ok, 10);
    return ok && port > 0 && port <= 65535 ? port : kDefaultPort;
}

QString ServiceRabbit::queueName() const
{
    return m_collaborators.terminalId() + QLatin1Char('-') + m_collaborators.componentKey;
}

AmqpConnectionSettings ServiceRabbit::connectionSettings(const RabbitMQConfig &config) const
{
    AmqpConnectionSettings settings;
    settings.host = config.host;
    settings.port = parsePort(config.port);
    settings.virtualHost = config.vhost;
    settings.user = config.user;
    settings.password = config.password;
    settings.tls = BrokerTls::useTls(m_collaborators.tls.mode, settings.port);
    settings.caFile = m_collaborators.tls.trustedCaFile();
    settings.connectionName = m_collaborators.componentKey;
    settings.connectionAttempts = 5;
    settings.reconnectWait = std::chrono::milliseconds(1500);
    settings.maxChannels = 0;
    settings.heartbeatSeconds = 5;
    return settings;
}

QCoro::Task<> ServiceRabbit::startListen(RabbitMQConfig config)
{
    auto self = shared_from_this();
    if (isStarting()) {
        logI(QStringLiteral("Rabbit startListen: ожидаем завершение предыдущего"));
        const QFuture<void> pending = m_start->future();
        co_await pending;
        co_return;
    }
    auto start = std::make_shared<Completion<>>();
    m_start = start;
    // Runs on by itself; the start ends with `start`, which a stop may end first.
    runDetached(startListenImpl(std::move(config), start), QStringLiteral("ServiceRabbit.startListenImpl"));
    const std::optional<AnyError> failure = co_await attempt(start->future());
    if (m_start == start) {
        m_start.reset();
    }
    if (failure) {
        std::rethrow_exception(failure->exception());
    }
}

QCoro::Task<> ServiceRabbit::startListenImpl(RabbitMQConfig config, std::shared_ptr<Completion<>> start)
{
    auto self = shared_from_this();
    logI(QStringLiteral("Rabbit startListen запрошен host[%1] port[%2] vhost[%3] user[%4]")
             .arg(config.host, config.port, config.vhost, config.user));
    ++m_listenGeneration;
    auto stopping = closeSession(true);
    co_await stopping;
    if (start->isCompleted()) {
        // Stopped while the previous session closed: no new session is opened.
        co_return;
    }
    m_prevCreatedAt.reset();

    auto amqp = m_collaborators.amqp;
    amqp->createClient(connectionSettings(config));
    m_isClientCreated = true;

    // The start ends with the first of: the queue set up, an error, a disconnect, a stop, the limit.
    std::weak_ptr<ServiceRabbit> weak = weak_from_this();
    // The service owns its callbacks, so they may point back at it.
    AmqpService *session = amqp.get();
    amqp->onConnected = [weak, start, session] {
        if (auto self = weak.lock()) {
            runDetached(self->runConnectedCallback(start, session->session()), QStringLiteral("ServiceRabbit.runConnectedCallback"));
        }
    };
    amqp->onDisconnected = [weak, start] {
        if (auto self = weak.lock()) {
            self->onDisconnected();
        }
        start->fail(std::make_exception_ptr(std::runtime_error("Отключено от AMQP сервера.")));
    };
    amqp->onError = [weak, start](const std::exception &error) {
        if (auto self = weak.lock()) {
            self->onError(error);
        }
        start->fail(copyOf(error));
    };

    if (const std::optional<AnyError> failure = co_await attempt(amqp->connect())) {
        start->fail(failure->exception());
        co_return;
    }
    if (start->isCompleted()) {
        co_return;
    }
    // The limit counts from here, after the connect call returned.
    const std::optional<AnyError> timedOut = co_await attempt(
        withTimeout(start->future(), kStartTimeout, QStringLiteral("Rabbit startListen: таймаут подключения к AMQP")));
    if (timedOut) {
        start->fail(timedOut->exception());
    }
}

QCoro::Task<> ServiceRabbit::runConnectedCallback(std::shared_ptr<Completion<>> start, int session)
{
    auto self = shared_from_this();
    co_await delay(kSettleAfterConnect);
    if (m_collaborators.amqp->session() != session) {
        // The session was closed during the wait (its start had already failed): the queue
        // set-up belongs to whatever session runs now, not to this one.
        logI(QStringLiteral("Rabbit onConnected: сессия AMQP [%1] уже закрыта, настройка очереди пропущена").arg(session));
        start->fail(std::make_exception_ptr(std::runtime_error("Отключено от AMQP сервера.")));
        co_return;
    }
    if (const std::optional<AnyError> failure = co_await attempt(onConnected(session))) {
        logE(QStringLiteral("Rabbit onConnected callback: ошибка"), failure->toString());
        start->fail(failure->exception());
        co_return;
    }
    start->complete();
}

QCoro::Task<> ServiceRabbit::onConnected(int session)
{
    auto self = shared_from_this();
    auto amqp = m_collaborators.amqp;
    logI(QStringLiteral("Подключено к AMQP серверу. client: %1, channel: %2").arg(identityOf(amqp->client()), identityOf(amqp->channel())));
    m_collaborators.health->markRabbitConnected();
    m_isConnected = true;

    const QString queue = queueName();
    std::shared_ptr<AmqpChannel> channel = amqp->channelPtr();
    if (!channel) {
        logI(QStringLiteral("Missing channel, создаём новый"));
        auto opening = amqp->getClient().channel();
        channel = co_await opening;
        logI(QStringLiteral("onChannel ") + identityOf(channel.get()));
    }

    std::shared_ptr<AmqpConsumer> consumer;
    std::optional<AnyError> failure = co_await attempt(channel->declareQueuePassive(queue));
    if (!failure) {
        logI(QStringLiteral("onQueue Channel %1 name %2").arg(identityOf(channel.get()), queue));
        Outcome<std::shared_ptr<AmqpConsumer>> consuming = co_await attempt(channel->consume(queue, queue));
        if (consuming.isSuccess()) {
            consumer = consuming.value();
        } else {
            failure = consuming.error();
        }
    }
    if (amqp->session() != session) {
        // Stopped during the set-up: whatever runs now owns the link; this session asks for nothing.
        logI(QStringLiteral("Rabbit onConnected: сессия AMQP [%1] закрыта во время настройки очереди").arg(session));
        throw std::runtime_error("Отключено от AMQP сервера.");
    }
    if (failure) {
        logE(QStringLiteral("Ошибка declare/consume очереди queue[%1]").arg(queue), failure->toString());
        m_isConnected = false;
        requestFullReconnect(reasonQueueSetupError);
        std::rethrow_exception(failure->exception());
    }
    const int generation = ++m_listenGeneration;
    logI(QStringLiteral("onConsumer Channel %1 queue %2").arg(identityOf(channel.get()), queue));
    watchConsumer(consumer, generation, queue);
}

void ServiceRabbit::watchConsumer(const std::shared_ptr<AmqpConsumer> &consumer, int generation, const QString &queue)
{
    m_consumer = consumer;
    std::weak_ptr<ServiceRabbit> weak = weak_from_this();
    QObject::connect(consumer.get(), &AmqpConsumer::message, consumer.get(), [weak](const QByteArray &body) {
        if (auto self = weak.lock()) {
            self->onMessage(body);
        }
    });
    QObject::connect(consumer.get(), &AmqpConsumer::failed, consumer.get(), [weak, generation, queue](const AmqpError &error) {
        auto self = weak.lock();
        if (!self || generation != self->m_listenGeneration) {
            return;
        }
        logE(QStringLiteral("Ошибка потока Rabbit consumer queue[%1]").arg(queue), error);
        self->m_collaborators.health->markRabbitError(error.message());
        self->m_isConnected = false;
        self->requestFullReconnect(reasonConsumerError);
    });
    QObject::connect(consumer.get(), &AmqpConsumer::done, consumer.get(), [weak, generation, queue] {
        auto self = weak.lock();
        if (!self || generation != self->m_listenGeneration) {
            return;
        }
        logI(QStringLiteral("Rabbit consumer завершен queue[%1]").arg(queue));
        self->m_collaborators.health->markRabbitDisconnected();
        self->m_isConnected = false;
        self->requestFullReconnect(reasonConsumerDone);
    });
}

void ServiceRabbit::onError(const std::exception &error)
{
    auto amqp = m_collaborators.amqp;
    logE(QStringLiteral("Потеря соединения Rabbit: %1 client: %2, channel: %3")
             .arg(QString::fromUtf8(error.what()), identityOf(amqp->client()), identityOf(amqp->channel())));
    m_collaborators.health->markRabbitError(QString::fromUtf8(error.what()));
    m_isConnected = false;
}

void ServiceRabbit::onDisconnected()
{
    auto amqp = m_collaborators.amqp;
    logI(QStringLiteral("Отключено от AMQP сервера. client: %1, channel: %2").arg(identityOf(amqp->client()), identityOf(amqp->channel())));
    m_collaborators.health->markRabbitDisconnected();
    m_isConnected = false;
}

QCoro::Task<> ServiceRabbit::stopListen(bool suppressReconnect)
{
    auto self = shared_from_this();
    // A start still in flight ends now, in whatever phase it is: its session is about to close.
    if (auto start = std::exchange(m_start, nullptr)) {
        start->fail(std::make_exception_ptr(std::runtime_error("Rabbit stopListen: подключение остановлено")));
    }
    auto closing = closeSession(suppressReconnect);
    co_await closing;
}

QCoro::Task<> ServiceRabbit::closeSession(bool suppressReconnect)
{
    auto self = shared_from_this();
    logI(QStringLiteral("Rabbit stopListen запрошен isConnected[%1] suppressReconnect[%2]").arg(LogValues::flag(m_isConnected), LogValues::flag(suppressReconnect)));
    // The closing consumer's end is no longer this service's business.
    ++m_listenGeneration;
    m_consumer.reset();
    if (m_isClientCreated) {
        auto amqp = m_collaborators.amqp;
        if (const std::optional<AnyError> failure = co_await attempt(amqp->close())) {
            logE(QStringLiteral("Rabbit stopListen: ошибка закрытия AMQP"), failure->toString());
        }
        m_isClientCreated = false;
    }
    m_isConnected = false;
    if (!suppressReconnect) {
        m_collaborators.health->markRabbitDisconnected();
    }
}

QCoro::Task<> ServiceRabbit::onDispose()
{
    auto self = shared_from_this();
    m_isDisposed = true;
    auto stopping = stopListen(true);
    co_await stopping;
}

void ServiceRabbit::requestFullReconnect(const QString &reason, bool suppressReconnect)
{
    if (m_isDisposed || suppressReconnect) {
        return;
    }
    if (m_isFullReconnectInProgress) {
        // A failed queue set-up fails the rebuild's own connect step, which retries. A consumer
        // that ends meanwhile was started by this rebuild: once it finishes, the screen would
        // not be listening, so one more rebuild must follow.
        if (reason != reasonQueueSetupError) {
            emit repeatWanted(reason);
        }
        return;
    }
    emit rebuildWanted(reason);
}

bool ServiceRabbit::hasOpenConsumer() const
{
    return m_consumer && !m_consumer->isEnded();
}

void ServiceRabbit::onMessage(const QByteArray &body)
{
    // Bodies are logged with their secrets (a settings PIN of update_config) masked.
    const QString shown = RawJsonMask::masked(QString::fromUtf8(body));
    logD(QStringLiteral("Received ") + shown);
    m_collaborators.health->markRabbitMessageReceived();
    try {
        handleMessage(RabbitMessage::decode(body));
    } catch (const std::exception &error) {
        // A bad message is dropped; the consumer goes on with the next one.
        const AnyError failure = AnyError::fromException(std::current_exception());
        logE(QStringLiteral("Failed decode payload [%1]").arg(shown), error);
        m_collaborators.health->markRabbitDecodeError(failure.toString());
        ErrorReports::captureError(failure.typeName(), failure.toString());
    }
}

void ServiceRabbit::handleMessage(const RabbitMessage &message)
{
    RabbitIntake::Expectation expected{m_collaborators.terminalId(), m_collaborators.componentKey, std::nullopt};
    if (const auto &payload = m_collaborators.payloads->payload()) {
        expected.payloadTerminalId = payload->payload.connection.terminalId;
    }
    const Clock::Stamp stamp = Clock::current().stamp();
    if (const auto back = ClockStep::setBack(m_clockAtLastMessage, stamp)) {
        // The plugin stamps its contexts by the same clock: every new one would look older than
        // the reference, and be ignored until the clock caught up again.
        logW(QStringLiteral("Системные часы переведены назад на [%1] мс: сброс prevCreatedAt[%2]")
                 .arg(back->count())
                 .arg(m_prevCreatedAt ? m_prevCreatedAt->toString() : QStringLiteral("null")));
        m_prevCreatedAt.reset();
    }
    m_clockAtLastMessage = stamp;
    const auto now = IsoTimestamp::fromDateTime(stamp.wall);
    const IntakeVerdict verdict = RabbitIntake::judge(message, expected, m_prevCreatedAt, now);
    for (const LogLine &line : verdict.log) {
        logLine(line);
    }
    m_prevCreatedAt = verdict.prevCreatedAt;

    switch (verdict.kind) {
    case IntakeVerdict::Kind::Ignore:
        m_collaborators.health->markRabbitIgnored(verdict.ignoreReason);
        break;
    case IntakeVerdict::Kind::UpdateConfig:
        emit configReceived(message.updateConfigData()->data);
        break;
    case IntakeVerdict::Kind::ApplyContext: {
        const CreateTaskData &task = *message.createTaskData();
        ++m_appliedContexts;
        m_collaborators.contexts->setContext(task.payload);
        m_collaborators.health->markContextUpdated(task.createdAt ? std::optional<QDateTime>(task.createdAt->toDateTime()) : std::nullopt);
        break;
    }
    }
}
