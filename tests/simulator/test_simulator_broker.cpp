/*
 * Checks the simulator's broker channel against a running broker, from declaring a queue to
 * playing a whole scenario. What the channel publishes is read back over separate connections,
 * either by a ScreenConsumer that subscribes or by takeMessages, which drains a queue. Queues that
 * get declared have random names, so tests do not meet each other's messages. The last test joins
 * all parts: REST calls go to the simulator, its player publishes, and the consumer's bodies are
 * compared with the scenario's frames.
 */
#include "core/api/terminals_rest_client.h"
#include "core/models/rabbit/rabbit_message.h"
#include "core/services/amqp_service.h"
#include "backend_world.h"
#include "broker/rabbit_broker_channel.h"
#include "plugin/screen_queue.h"
#include "simulator_test_world.h"
#include "support/di/service_registry.h"
#include "test_broker.h"
#include "test_support.h"
#include "test_main.h"

#include <amqp.h>
#include <amqp_tcp_socket.h>

#include <QRegularExpression>
#include <QUuid>
#include <QtTest>

namespace {

// Defaults are evaluated at each call, so a test overrides only the part it wants to break, the
// port or the password.
BrokerAddress testBroker(quint16 port = quint16(TestBroker::port()), QString password = TestBroker::password())
{
    return BrokerAddress{TestBroker::host(), port, TestBroker::vhost(), TestBroker::user(), std::move(password)};
}

QString uniqueScreen()
{
    // Id128 gives 32 hex digits without braces or dashes; 12 of them after the 9-character prefix
    // make a 21-character name.
    return QStringLiteral("sim-test-") + QUuid::createUuid().toString(QUuid::Id128).left(12);
}

// The guest screen's side of the broker: its own AMQP session consuming its queue.
class ScreenConsumer {
public:
    explicit ScreenConsumer(const QString &queue)
    {
        AmqpConnectionSettings settings;
        settings.host = TestBroker::host();
        settings.port = TestBroker::port();
        settings.virtualHost = TestBroker::vhost();
        settings.user = TestBroker::user();
        settings.password = TestBroker::password();
        settings.connectionName = QStringLiteral("guest-screen-app");
        m_service.createClient(settings);
        waitTask(m_service.connect());
        // As the screen does: the queue must exist already.
        waitTask(m_service.channel()->declareQueuePassive(queue));
        m_consumer = waitTask(m_service.channel()->consume(queue, queue));
        // The lambda holds this, so the object must stay where it was built. Bodies are appended
        // only while the event loop runs, which is why tests wait with QTRY_COMPARE.
        QObject::connect(m_consumer.get(), &AmqpConsumer::message, [this](const QByteArray &body) { received.append(body); });
    }

    ~ScreenConsumer() { close(); }

    void close()
    {
        // The destructor calls close() as well, so this must tolerate a test that has already
        // closed the session.
        if (m_service.client()) {
            waitTask(m_service.close());
        }
    }

    QList<QByteArray> received;

private:
    // Members are destroyed in reverse order: the consumer goes before its service, and both
    // before the list the lambda writes to.
    AmqpService m_service;
    std::shared_ptr<AmqpConsumer> m_consumer;
};

// The messages waiting in a queue, taken with basic.get on a connection of its own.
QList<QByteArray> takeMessages(const QString &queue)
{
    // Stays empty when the connection fails, so the caller's comparison fails instead of the
    // helper. Reading removes the messages: a second call does not see them again.
    QList<QByteArray> bodies;
    amqp_connection_state_t connection = amqp_new_connection();
    amqp_socket_t *socket = amqp_tcp_socket_new(connection);
    if (amqp_socket_open(socket, "127.0.0.1", TestBroker::port()) != AMQP_STATUS_OK) {
        amqp_destroy_connection(connection);
        return bodies;
    }
    // Channel limit 0 sets no limit of its own, frames go up to 131072 bytes, and heartbeat 0
    // turns heartbeats off.
    amqp_login(connection, "/", 0, 131072, 0, AMQP_SASL_METHOD_PLAIN, "guest", "guest");
    amqp_channel_open(connection, 1);
    amqp_get_rpc_reply(connection);
    // amqp_bytes_t only points at the characters, so this array has to outlive the loop.
    const QByteArray name = queue.toUtf8();
    for (;;) {
        // The last argument is no_ack: the broker drops each message as it hands it over, and no
        // acknowledgement follows.
        const amqp_rpc_reply_t reply =
            amqp_basic_get(connection, 1, amqp_bytes_t{size_t(name.size()), const_cast<char *>(name.constData())}, 1);
        // An empty queue also gives a normal reply, but with the get-empty method, so the method
        // id must be checked too. This is the usual way out of the loop.
        if (reply.reply_type != AMQP_RESPONSE_NORMAL || reply.reply.id != AMQP_BASIC_GET_OK_METHOD) {
            break;
        }
        // The get-ok reply carries no body. Header and body follow as frames of their own and must
        // be read before the next get.
        amqp_message_t message;
        if (amqp_read_message(connection, 1, &message, 0).reply_type != AMQP_RESPONSE_NORMAL) {
            break;
        }
        // QByteArray copies the bytes here, so the message can be destroyed right after.
        bodies.append(QByteArray(static_cast<const char *>(message.body.bytes), qsizetype(message.body.len)));
        amqp_destroy_message(&message);
        amqp_maybe_release_buffers(connection);
    }
    amqp_channel_close(connection, 1, AMQP_REPLY_SUCCESS);
    amqp_connection_close(connection, AMQP_REPLY_SUCCESS);
    amqp_destroy_connection(connection);
    return bodies;
}

} // namespace

class TestSimulatorBroker : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failure in initTestCase makes QtTest skip the test functions, so a missing broker
        // gives one clear message.
        QVERIFY2(TestBroker::port() > 0, "the test broker is not running");
        qputenv("GUEST_SCREEN_KEYCHAIN", "off");
    }

    // The queue the backend declares on connect is one the screen can find passively and
    // consume; it is durable and auto-delete, and not exclusive.
    void theScreenFindsTheDeclaredQueue()
    {
        TestEnvironment env(false);
        const QString queue = screenQueueName(uniqueScreen());
        RabbitBrokerChannel channel(testBroker());
        QVERIFY(channel.declareQueue(queue).isOk());
        // Declaring it again (a second connect) leaves it as it is.
        QVERIFY(channel.declareQueue(queue).isOk());
        // The columns come back in the order asked for, and the expression below relies on it:
        // name, then durable true, auto_delete true, exclusive false.
        const QString queues = TestBroker::ctl({QStringLiteral("list_queues"), QStringLiteral("name"), QStringLiteral("durable"),
                                                QStringLiteral("auto_delete"), QStringLiteral("exclusive"),
                                                QStringLiteral("--no-table-headers")});
        QVERIFY2(QRegularExpression(QRegularExpression::escape(queue) + QStringLiteral("\\s+true\\s+true\\s+false"))
                     .match(queues)
                     .hasMatch(),
                 qPrintable(queues));

        // An auto-delete queue goes away only after it has had a consumer and lost the last one.
        // That is why it survived until now with none, and why close() below removes it.
        ScreenConsumer screen(queue);
        QCOMPARE(channel.publish(queue, "{\"n\":1}").status, BrokerResult::Status::ok);
        QCOMPARE(channel.publish(queue, "{\"n\":2}").status, BrokerResult::Status::ok);
        QTRY_COMPARE(screen.received, (QList<QByteArray>{"{\"n\":1}", "{\"n\":2}"}));
        screen.close();
        // The screen gone, its auto-delete queue is gone too: a message for it comes back.
        QCOMPARE(channel.publish(queue, "{\"n\":3}").status, BrokerResult::Status::unroutable);
    }

    void aMessageForAMissingQueueIsReportedNotLostSilently()
    {
        TestEnvironment env(false);
        RabbitBrokerChannel channel(testBroker());
        const BrokerResult result = channel.publish(QStringLiteral("no-such-screen-guest-screen-app"), "{}");
        QCOMPARE(result.status, BrokerResult::Status::unroutable);
        // The channel stays usable.
        const QString queue = screenQueueName(uniqueScreen());
        QVERIFY(channel.declareQueue(queue).isOk());
        QVERIFY(channel.publish(queue, "{}").isOk());
        // Exactly one message shows that the publish after the unroutable one arrived, once.
        QCOMPARE(takeMessages(queue).size(), 1);
        // basic.get does not count as a consumer, so auto-delete never fires and the queue has to
        // be deleted by hand.
        TestBroker::deleteQueue(queue);
    }

    void closedConnectionsAreMetWithANewOne()
    {
        TestEnvironment env(false);
        const QString queue = QStringLiteral("sim-test-reconnect-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
        TestBroker::declareQueue(queue);
        RabbitBrokerChannel channel(testBroker());
        QVERIFY(channel.publish(queue, "{\"n\":1}").isOk());
        // Falls between the two publishes, so the channel object still holds a connection the
        // broker has closed when it sends the second message.
        TestBroker::closeAllConnections();
        QVERIFY(channel.publish(queue, "{\"n\":2}").isOk());
        // Compares the whole list, so a retry that lost or doubled a message would fail here.
        QCOMPARE(takeMessages(queue), (QList<QByteArray>{"{\"n\":1}", "{\"n\":2}"}));
        // Proves the second publish went through the retry. The log text is matched literally, so
        // rewording it in the channel breaks this test.
        QVERIFY2(env.log().contains(QStringLiteral("повтор на новом соединении")), qPrintable(env.log().all()));
        TestBroker::deleteQueue(queue);
    }

    void anUnusableBrokerFailsWithAClearError_data()
    {
        QTest::addColumn<bool>("closedPort");
        QTest::addColumn<QString>("message");
        // Only the start of the error is compared, because the port after the colon differs
        // between runs.
        QTest::newRow("nothing listens") << true << "cannot connect to 127.0.0.1:";
        QTest::newRow("wrong password") << false << "login as [guest] failed";
    }

    void anUnusableBrokerFailsWithAClearError()
    {
        QFETCH(bool, closedPort);
        QFETCH(QString, message);
        TestEnvironment env(false);
        RabbitBrokerChannel channel(closedPort ? testBroker(BackendWorld::closedPort())
                                               : testBroker(quint16(TestBroker::port()), QStringLiteral("not-the-password")));
        const BrokerResult result = channel.declareQueue(QStringLiteral("never-declared"));
        QCOMPARE(result.status, BrokerResult::Status::failed);
        QVERIFY2(result.error.startsWith(message), qPrintable(result.error));
        // A failed attempt must not leave the channel reporting itself open.
        QVERIFY(!channel.isOpen());
        // Error text may end up in logs, so it must not carry the password.
        QVERIFY(!result.error.contains(QStringLiteral("not-the-password")));
    }

    // The whole way: the screen's clients connect and subscribe, the screen's session consumes
    // its queue, and the player's frames arrive in order as the contexts of the scenario.
    void theSimulatorPlaysToTheScreensQueue()
    {
        TestEnvironment env(false);
        SimulatorSettings settings = SimulatorTestWorld::defaultSettings();
        // These settings describe the broker to the screen, while the channel passed in below has
        // its own address. Both must name the same broker, or the screen would listen where
        // nothing is published.
        settings.brokerPort = quint16(TestBroker::port());
        settings.brokerUser = TestBroker::user();
        settings.brokerPassword = TestBroker::password();
        settings.scenarios = testDataPath(QStringLiteral("simulator/short.scenario.json"));
        // Without looping, playNext() eventually returns false and ends the loop below.
        settings.loop = false;
        SimulatorTestWorld world(settings, std::make_shared<RabbitBrokerChannel>(testBroker()));
        PosSimulator &simulator = *world.simulator;
        const QString base = simulator.baseUrl();
        // The client side needs the simulator's base URL, so it is built after the simulator.
        BackendWorld screenWorld({{QStringLiteral("auth_base_url"), base},
                                  {QStringLiteral("terminals_base_url"), base},
                                  {QStringLiteral("payloads_base_url"), base},
                                  {QStringLiteral("service_password"), SimulatorTestWorld::kPassword}});
        screenWorld.login();
        const QString screen = uniqueScreen();
        ConnectData connect;
        connect.attributes = {Attribute{QStringLiteral("Device.os"), QStringLiteral("windows")}};
        const ConnectResponse response =
            waitTask(di::get<TerminalsRestClient>()->sendConnect(QStringLiteral("guest-screen-app"), connect, screen));
        QCOMPARE(response.rabbitMqConfig.port, QString::number(TestBroker::port()));
        // Must come after the connect call has finished: the consumer declares passively and fails
        // unless the simulator has already created the queue.
        ScreenConsumer consumer(screenQueueName(screen));

        TaskData subscribe;
        subscribe.method = QStringLiteral("guest_screen_subscribe");
        subscribe.relativeExpiration = 60;
        subscribe.payload.terminalId = screen;
        subscribe.payload.componentKey = QStringLiteral("guest-screen-app");
        const TaskResponse subscribed = waitTask(di::get<TerminalsRestClient>()->sendTask(
            simulator.plugin().componentName(), subscribe, simulator.plugin().terminalId(), true));
        QCOMPARE(subscribed.status, 1);

        while (simulator.player().playNext()) {
        }
        const QList<ScenarioFrame> &frames = simulator.library().scenarios().first().frames;
        // Waiting for the full count first keeps received[i] within range in the loop.
        QTRY_COMPARE(consumer.received.size(), frames.size());
        for (int i = 0; i < frames.size(); ++i) {
            const RabbitMessage message = RabbitMessage::fromJson(JsonText::parse(consumer.received[i]));
            // A frame without a config is taken to hold a context, which the other branch
            // dereferences unchecked.
            if (frames[i].config) {
                QVERIFY(message.isConfigUpdate());
                QCOMPARE(message.updateConfigData()->data.sessionTimeoutMinutes, frames[i].config->sessionTimeoutMinutes);
            } else {
                QVERIFY(message.isGsUpdateContext());
                // The task must be addressed to the screen that subscribed, whose name is random
                // for this run.
                QCOMPARE(message.createTaskData()->terminalId, screen);
                QCOMPARE(message.createTaskData()->payload, *frames[i].context);
            }
        }
    }
};

// The Q_OBJECT class is defined in a source file, so moc's output has to be included after it.
GS_TEST_MAIN(TestSimulatorBroker)
#include "test_simulator_broker.moc"
