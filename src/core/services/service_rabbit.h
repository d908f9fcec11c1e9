#pragma once

#include "core/models/connect/rabbit_mq_config.h"
#include "core/models/rabbit/rabbit_message.h"
#include "core/services/amqp/amqp_connection_settings.h"
#include "core/services/amqp/broker_tls.h"
#include "core/services/link/rabbit_intake.h"
#include "support/async/completion.h"
#include "support/time/clock.h"
#include "support/time/iso_timestamp.h"

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QFuture>
#include <QObject>
#include <QString>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class AmqpConsumer;
class AmqpError;
class AmqpService;
class ServiceAppContext;
class ServiceConnectionHealth;
class ServicePayloads;

// Receives the display state from the POS plugin over the broker.
//
// Given the broker credentials of a connect response it opens the AMQP session, checks that
// the screen's queue "<terminal id>-guest-screen-app" exists (the backend declares it), and
// consumes it with automatic acknowledgement. RabbitIntake judges each message (this screen's
// terminal id and component, a "gs_update_context" task whose context comes from the plugin's
// terminal, its "created_at" order); accepted contexts go to ServiceAppContext, and
// the terminal configuration of "update_config" messages is reported (`configReceived`). When the
// consumer ends or fails, or the queue cannot be set up, it reports that the link needs a
// rebuild (`rebuildWanted`, or `repeatWanted` while one runs); the registry connects these to
// the terminal service and the full-reconnect manager.
//
// Overlapping starts and stops are kept apart without locks: a second start waits for the one
// in progress, and a generation counter makes the events of an old consumer harmless. A lazy
// singleton of the registry.
class ServiceRabbit : public QObject, public std::enable_shared_from_this<ServiceRabbit> {
    Q_OBJECT

public:
    static constexpr std::chrono::seconds kStartTimeout{45};
    // Wait after the channel opened before the queue is set up.
    static constexpr std::chrono::seconds kSettleAfterConnect{2};
    static constexpr int kDefaultPort = 5672;

    // Ignore reasons, as counted by the health monitor (decided by RabbitIntake).
    static inline const QString ignoredNotForThisScreen = RabbitIntake::ignoredNotForThisScreen;
    static inline const QString ignoredUnsupportedMethod = RabbitIntake::ignoredUnsupportedMethod;
    static inline const QString ignoredOtherPosTerminal = RabbitIntake::ignoredOtherPosTerminal;
    static inline const QString ignoredFromTheFuture = RabbitIntake::ignoredFromTheFuture;
    static inline const QString ignoredOutdated = RabbitIntake::ignoredOutdated;

    // Reasons of the full reconnect requests.
    static inline const QString reasonQueueSetupError = QStringLiteral("rabbit_queue_setup_error");
    static inline const QString reasonConsumerError = QStringLiteral("rabbit_consumer_error");
    static inline const QString reasonConsumerDone = QStringLiteral("rabbit_consumer_done");
    // The subscription check found no consumer open and no rebuild under way.
    static inline const QString reasonConsumerMissing = QStringLiteral("rabbit_consumer_missing");

    // What the listener works with.
    struct Collaborators {
        // The screen's terminal id, read whenever a queue is named or a message judged.
        std::function<QString()> terminalId;
        // This program's component key: the queue's suffix and the connection's name.
        QString componentKey;
        // The one broker session of the program.
        std::shared_ptr<AmqpService> amqp;
        std::shared_ptr<ServiceConnectionHealth> health;
        // The launch payload, whose POS terminal the messages must come from.
        std::shared_ptr<ServicePayloads> payloads;
        // Where accepted contexts go.
        std::shared_ptr<ServiceAppContext> contexts;
        // TLS to the broker (BrokerTls: auto, on or off, and the CA file).
        BrokerTls tls;
    };

    explicit ServiceRabbit(Collaborators collaborators);
    ~ServiceRabbit() override;
    ServiceRabbit(const ServiceRabbit &) = delete;
    ServiceRabbit &operator=(const ServiceRabbit &) = delete;

    // Starts listening with these credentials, or waits for the start in progress (whose
    // credentials then apply). Completes once the consumer runs; throws otherwise (the broker
    // could not be reached, the queue is missing, 45 seconds passed, the connection was lost
    // before the consumer ran).
    QCoro::Task<> startListen(RabbitMQConfig config);
    // Stops the consumer and closes the AMQP session; never throws. With `suppressReconnect`
    // false the stop counts as a disconnect in the health monitor. A stop never asks for a
    // reconnect.
    QCoro::Task<> stopListen(bool suppressReconnect = false);
    // Disposal: stops for good; no reconnect is asked for afterwards.
    QCoro::Task<> onDispose();

    // Handles one message body (the consumer calls it for every delivery).
    void onMessage(const QByteArray &body);

    bool isConnected() const { return m_isConnected; }
    bool isClientCreated() const { return m_isClientCreated; }
    int listenGeneration() const { return m_listenGeneration; }
    bool isDisposed() const { return m_isDisposed; }
    bool isStarting() const { return m_start && !m_start->isCompleted(); }
    // A consumer runs on the queue (set up and not ended since).
    bool hasOpenConsumer() const;
    const std::optional<IsoTimestamp> &prevCreatedAt() const { return m_prevCreatedAt; }
    // Contexts applied from the queue so far; a subscribe answer notes it when it is requested.
    quint64 appliedContexts() const { return m_appliedContexts; }

    // Set by the full-reconnect manager around a rebuild: no further rebuild is asked for, but a
    // consumer that this rebuild started and that ends before it finished queues one more.
    bool isFullReconnectInProgress() const { return m_isFullReconnectInProgress; }
    void setFullReconnectInProgress(bool value) { m_isFullReconnectInProgress = value; }

    // "<terminal id>-<component key>": the queue and the consumer tag.
    QString queueName() const;
    AmqpConnectionSettings connectionSettings(const RabbitMQConfig &config) const;
    // The port text as a decimal number; 5672 when it is not one.
    static int parsePort(const QString &text);

signals:
    // The link must be rebuilt: the consumer ended or failed, or the queue could not be set up.
    void rebuildWanted(const QString &reason);
    // A consumer that the rebuild under way started has ended: one more rebuild must follow it.
    void repeatWanted(const QString &reason);
    // An "update_config" message for this screen arrived.
    void configReceived(const TerminalConfigData &config);

private:
    // Runs one start to its end and completes or fails `start` with it. A stop fails `start` at
    // once, whatever the phase; the steps still under way then do nothing more.
    QCoro::Task<> startListenImpl(RabbitMQConfig config, std::shared_ptr<Completion<>> start);
    // Closes the AMQP session; the stop of `stopListen` without ending the start in flight.
    QCoro::Task<> closeSession(bool suppressReconnect);
    QCoro::Task<> runConnectedCallback(std::shared_ptr<Completion<>> start, int session);
    // Sets up the queue and the consumer of AMQP session `session`; throws when that fails or
    // when the session was closed meanwhile.
    QCoro::Task<> onConnected(int session);
    void onError(const std::exception &error);
    void onDisconnected();
    void watchConsumer(const std::shared_ptr<AmqpConsumer> &consumer, int generation, const QString &queue);
    void handleMessage(const RabbitMessage &message);
    void requestFullReconnect(const QString &reason, bool suppressReconnect = false);

    Collaborators m_collaborators;
    bool m_isConnected = false;
    std::optional<IsoTimestamp> m_prevCreatedAt;
    quint64 m_appliedContexts = 0;
    // Both clocks at the last message, to see the wall clock set back.
    std::optional<Clock::Stamp> m_clockAtLastMessage;
    bool m_isClientCreated = false;
    bool m_isFullReconnectInProgress = false;
    int m_listenGeneration = 0;
    bool m_isDisposed = false;
    // The start in flight, which a second start waits for. A stop ends it at once and drops it,
    // so that nothing waits on a closed session and the next start begins afresh.
    std::shared_ptr<Completion<>> m_start;
    std::shared_ptr<AmqpConsumer> m_consumer;
};
