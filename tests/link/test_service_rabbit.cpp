// Message intake against the private RabbitMQ node: connect through the backend fake (which
// hands out the node's credentials and declares the screen's queue), consume, filter, order and
// apply contexts. The program's timers run on the virtual clock, driven while the broker works.

#include "core/services/amqp_service.h"
#include "core/services/service_app_context.h"
#include "core/services/service_connection_health.h"
#include "core/services/service_rabbit.h"
#include "core/services/service_reconnect_manager.h"
#include "core/services/service_terminals.h"
#include "clock_driver.h"
#include "link_world.h"
#include "support/di/service_registry.h"
#include "test_broker.h"
#include "test_support.h"
#include "test_main.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// "created_at" `offsetMs` from the program's now, in UTC.
QString createdAt(VirtualClock &clock, qint64 offsetMs)
{
    // The conversion to UTC must come before formatting, because the Z is appended as plain text
    // and converts nothing. An offset of 1500 gives a stamp one and a half seconds ahead of the
    // virtual clock.
    return clock.now().toUTC().addMSecs(offsetMs).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
}

// The test broker's address and account, as the backend hands them out.
RabbitMQConfig testBrokerConfig()
{
    // The port travels as text, as in the backend's answer; portText below covers how such text is
    // read.
    RabbitMQConfig config;
    config.host = TestBroker::host();
    config.port = QString::number(TestBroker::port());
    config.user = TestBroker::user();
    config.password = TestBroker::password();
    config.vhost = TestBroker::vhost();
    return config;
}

bool connectLink(TestEnvironment &env, LinkWorld &world)
{
    const auto outcome = driveTask(env.clock(), world.serviceTerminals()->sendConnect(SendConnectOptions{}));
    if (!outcome.isSuccess()) {
        qWarning("connect failed: %s", qPrintable(outcome.error().toString()));
        return false;
    }
    return world.rabbit()->isConnected();
}

// Publishes `bodies` and waits until the screen has handled all of them.
bool publishAll(LinkWorld &world, const QList<QByteArray> &bodies)
{
    // The count is taken before the first publish, so a message handled quickly is still counted.
    // Dropped and ignored messages count as handled too, which lets tests send broken bodies
    // through here and still know when the screen is done with them.
    const int before = world.health()->rabbitMessages();
    for (const auto &body : bodies) {
        world.publish(body);
    }
    return settleUntil([&] { return world.health()->rabbitMessages() == before + bodies.size(); });
}

} // namespace

class TestServiceRabbit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("GUEST_SCREEN_KEYCHAIN", "off");
        // A failure in initTestCase makes QtTest skip the tests that follow, so a missing broker
        // gives one clear message instead of a row of failed connects.
        QVERIFY2(TestBroker::port() > 0, "the test broker is not running");
    }

    void connectDeclaresConsumesAndAppliesAContext()
    {
        TestEnvironment env;
        LinkWorld world;
        QVERIFY(connectLink(env, world));
        QCOMPARE(world.terminals.connectsAnswered(), 1);
        QVERIFY(env.log().contains(QStringLiteral("Rabbit startListen запрошен host[127.0.0.1] port[%1] vhost[/] user[guest]").arg(TestBroker::port())));
        QVERIFY(env.log().contains(QStringLiteral("onQueue Channel")));
        QVERIFY(env.log().contains(QStringLiteral("onConsumer Channel")));
        QVERIFY(world.health()->isRabbitConnectedNow());
        // The connect response carries the broker account, so the log is searched for the password
        // in its JSON form.
        QVERIFY(!env.log().all().contains(QStringLiteral("password\":\"guest")));

        QVERIFY(publishAll(world, {world.context(QStringLiteral("101"), createdAt(env.clock(), 0)).body()}));
        QCOMPARE(world.shownOrderNumber(), QStringLiteral("101"));
        QCOMPARE(world.health()->contextUpdates(), 1);
        // The date comes from the virtual clock, not from the day the test runs. The match stops
        // at the hour because connecting has moved the minutes or seconds on.
        QVERIFY(env.log().contains(QStringLiteral("Применяем app context createdAt[2025-03-14 09:")));
        QVERIFY(env.log().contains(QStringLiteral("currentIikoScreen[OrderEditScreen] orderOpened[true] orderId[order-101] orderNumber[101]")));
    }

    void theConnectionIsNamedAndKeptAliveByHeartbeats()
    {
        TestEnvironment env;
        LinkWorld world;
        QVERIFY(connectLink(env, world));
        const QString name = di::get<AmqpService>()->getClient().settings().connectionName;
        // Eight letters or digits come before the fixed suffix; the prefix differs between
        // connections, so the test reads the name from the client's settings and looks for that
        // one.
        QVERIFY2(QRegularExpression(QStringLiteral("^[A-Za-z0-9]{8}_guest-screen-app$")).match(name).hasMatch(), qPrintable(name));
        // The broker lists the connection with its name and the heartbeat agreed on: 5 seconds
        // (the broker itself proposes 60).
        QString line;
        // The broker may not list a new connection at once, so the query is repeated up to 20
        // times with 200 ms of real time between tries.
        for (int i = 0; i < 20 && line.isEmpty(); ++i) {
            // The columns come in the order asked for, separated by tabs: the heartbeat first,
            // then the client properties, in which the name is found.
            const QStringList lines = TestBroker::ctl({QStringLiteral("list_connections"), QStringLiteral("timeout"),
                                                       QStringLiteral("client_properties"), QStringLiteral("--no-table-headers")})
                                          .split(QLatin1Char('\n'));
            for (const QString &candidate : lines) {
                if (candidate.contains(name)) {
                    line = candidate;
                }
            }
            if (line.isEmpty()) {
                QTest::qWait(200);
            }
        }
        // The tab belongs to the check: without it a heartbeat of 50 would pass as well. If the
        // connection was never listed, the line is empty and the check fails.
        QVERIFY2(line.startsWith(QStringLiteral("5\t")), qPrintable(line));
    }

    void aMessageThatIsNotJsonIsDroppedAndTheNextOneApplied()
    {
        TestEnvironment env;
        LinkWorld world;
        QVERIFY(connectLink(env, world));
        // The first body is cut off before its closing braces. The second is valid JSON but an
        // array, not an object, and counts as a decode failure all the same. The good context
        // behind them shows that the consumer keeps going.
        QVERIFY(publishAll(world, {QByteArray("{\"method\":\"create_task\",\"data\":{\"settings_pin\":\"8080\""),
                                   QByteArray("[1,2,3]"),
                                   world.context(QStringLiteral("5"), createdAt(env.clock(), 0)).body()}));
        QCOMPARE(world.shownOrderNumber(), QStringLiteral("5"));
        QCOMPARE(env.log().matching(QStringLiteral("Failed decode payload [")).size(), 2);
        QCOMPARE(world.health()->rabbitDecodeErrors(), 2);
        // Each undecodable body is also handed to the error reporter, so log, health counter and
        // reporter agree on two.
        QCOMPARE(world.reporter->exceptions.size(), 2);
        QCOMPARE(world.reporter->exceptions[0].type, QStringLiteral("JsonDecodeError"));
        QVERIFY(world.rabbit()->isConnected());
        // Even a broken body has its secrets masked in the log.
        QVERIFY(!env.log().all().contains(QStringLiteral("8080")));
        QVERIFY(env.log().contains(QStringLiteral("\"settings_pin\":\"***\"")));
    }

    void aContextThatDoesNotDecodeIsDropped()
    {
        TestEnvironment env;
        LinkWorld world;
        QVERIFY(connectLink(env, world));
        QByteArray broken = world.context(QStringLiteral("9"), createdAt(env.clock(), 0)).body();
        // The body stays valid JSON; just one field has the wrong type, text in place of a
        // boolean. This fails later than a broken body does, when the context itself is decoded.
        broken.replace("\"orderOpened\":true", "\"orderOpened\":\"yes\"");
        QVERIFY(publishAll(world, {broken, world.context(QStringLiteral("10"), createdAt(env.clock(), 0)).body()}));
        // The whole list is compared, so a context 9 applied for a moment and then replaced by 10
        // would be noticed.
        QCOMPARE(world.appliedOrderNumbers(), QStringList{"10"});
        QCOMPARE(world.health()->rabbitDecodeErrors(), 1);
    }

    void configUpdatesApplyWithoutOrdering()
    {
        TestEnvironment env;
        LinkWorld world;
        QVERIFY(connectLink(env, world));
        QVERIFY(publishAll(world, {world.context(QStringLiteral("1"), createdAt(env.clock(), 0)).body()}));
        // Contexts are ordered by their creation time against this reference. It is saved after
        // the first context to show that config updates leave it alone.
        const auto reference = world.rabbit()->prevCreatedAt();
        // Both updates name this terminal, but the second is meant for another component. It must
        // change nothing and be counted under its reason, while the PIN of the first takes effect.
        QVERIFY(publishAll(world, {updateConfigMessage(world.terminalId(), QStringLiteral("guest-screen-app"),
                                                       "{\"session_timeout_minutes\":30,\"settings_pin\":\"2468\"}"),
                                   updateConfigMessage(world.terminalId(), QStringLiteral("other-app"), "{\"settings_pin\":\"1357\"}")}));
        QCOMPARE(world.serviceTerminals()->getSettingsPin(), QStringLiteral("2468"));
        QCOMPARE(world.serviceTerminals()->connectData()->config.data->sessionTimeoutMinutes, std::optional<qint64>(30));
        QCOMPARE(world.rabbit()->prevCreatedAt(), reference);
        QCOMPARE(world.health()->ignoredByReason(), (ServiceConnectionHealth::Counts{{QStringLiteral("несовпадение_terminal_или_component"), 1}}));
        // The terminal id is cut out first, as it might contain one of the PINs by chance and fail
        // the search. The PIN of the ignored update must be masked too.
        const QString all = env.log().all().remove(world.terminalId());
        QVERIFY(!all.contains(QStringLiteral("2468")));
        QVERIFY(!all.contains(QStringLiteral("1357")));
    }

    // The machine's clock is set back (the plugin beside the screen stamps its contexts by the
    // same clock): the next context, now "older" than the last one applied, is shown, and the
    // step is logged once.
    void aWallClockSetBackClearsTheOrderingReference_data()
    {
        QTest::addColumn<qint64>("setBackMs");
        QTest::addColumn<bool>("logged");
        QTest::newRow("120 s") << qint64(120000) << true;
        QTest::newRow("a day") << qint64(24 * 3600000) << true;
        // Within the tolerance of the ordering anyway.
        QTest::newRow("3 s: no step") << qint64(3000) << false;
    }

    void aWallClockSetBackClearsTheOrderingReference()
    {
        QFETCH(qint64, setBackMs);
        QFETCH(bool, logged);
        TestEnvironment env;
        LinkWorld world;
        QVERIFY(connectLink(env, world));
        QVERIFY(publishAll(world, {world.context(QStringLiteral("1"), createdAt(env.clock(), 0)).body()}));
        QCOMPARE(world.shownOrderNumber(), QStringLiteral("1"));

        env.clock().setNow(env.clock().nowPoint() - std::chrono::milliseconds(setBackMs));
        QVERIFY(publishAll(world, {world.context(QStringLiteral("2"), createdAt(env.clock(), 0)).body()}));
        QCOMPARE(world.shownOrderNumber(), QStringLiteral("2"));
        QCOMPARE(env.log().matching(QStringLiteral("Системные часы переведены назад")).size(), logged ? 1 : 0);
        QVERIFY(publishAll(world, {world.context(QStringLiteral("3"), createdAt(env.clock(), 0)).body()}));
        QCOMPARE(world.shownOrderNumber(), QStringLiteral("3"));
        QCOMPARE(env.log().matching(QStringLiteral("Системные часы переведены назад")).size(), logged ? 1 : 0);
    }

    // A connect while the consumer runs (the home screen's retry, a second bring-up): the old
    // listener stops before the backend declares the queue again, so the queue survives, the
    // connect succeeds and the next context is shown without a rebuild.
    void aConnectWhileListeningKeepsTheQueue()
    {
        TestEnvironment env;
        LinkWorld world;
        QVERIFY(connectLink(env, world));
        QVERIFY(publishAll(world, {world.context(QStringLiteral("1"), createdAt(env.clock(), 0)).body()}));
        QVERIFY(world.rabbit()->hasOpenConsumer());

        QVERIFY(connectLink(env, world));
        QCOMPARE(world.terminals.connectsAnswered(), 2);
        QVERIFY(!env.log().contains(QStringLiteral("Ошибка declare/consume очереди")));
        QVERIFY(publishAll(world, {world.context(QStringLiteral("2"), createdAt(env.clock(), 1)).body()}));
        QCOMPARE(world.shownOrderNumber(), QStringLiteral("2"));
        QVERIFY(!env.log().contains(QStringLiteral("запрос полного реконнекта")));
    }

    // Another screen with the same terminal id (a cloned POS image, a second data folder)
    // consumes the queue: this one's consume is refused, logged as an error and the rebuild
    // retries, instead of each screen showing every other context. Once the other one is gone,
    // the retry takes the queue.
    void aSecondConsumerOfTheQueueFailsLoudlyAndRetries()
    {
        TestEnvironment env;
        LinkWorld world;
        AmqpService other;
        AmqpConnectionSettings settings = world.rabbit()->connectionSettings(testBrokerConfig());
        other.createClient(settings);
        waitTask(other.connect());
        TestBroker::declareQueue(world.queueName());
        auto consumer = waitTask(other.channel()->consume(world.queueName(), world.queueName()));
        QVERIFY(consumer);

        const auto connected = driveTask(env.clock(), world.serviceTerminals()->sendConnect(SendConnectOptions{}));
        QVERIFY(!connected.isSuccess());
        QVERIFY(env.log().contains(QStringLiteral("Ошибка declare/consume очереди queue[%1]").arg(world.queueName())));
        QVERIFY(env.log().contains(QStringLiteral("ACCESS_REFUSED")));
        QVERIFY(env.log().contains(QStringLiteral("ServiceReconnectManager[rabbit_queue_setup_error]: запрос полного реконнекта")));

        waitTask(other.close());
        QVERIFY(driveUntil(env.clock(), [&] { return world.rabbit()->hasOpenConsumer() && world.reconnectManager()->isIdle(); }, 120s));
        QVERIFY(publishAll(world, {world.context(QStringLiteral("1"), createdAt(env.clock(), 0)).body()}));
        QCOMPARE(world.shownOrderNumber(), QStringLiteral("1"));
    }

    void aStopWithAnOpenConsumerAsksForNothing()
    {
        TestEnvironment env;
        LinkWorld world;
        QVERIFY(connectLink(env, world));
        driveTask(env.clock(), world.rabbit()->stopListen());
        // Five seconds are more than the two-second debounce, so a late end of the consumer or a
        // rebuild request would have come to light by now.
        driveFor(env.clock(), 5s);
        QVERIFY(!world.rabbit()->isConnected());
        QVERIFY(!world.rabbit()->isClientCreated());
        QVERIFY(!env.log().contains(QStringLiteral("Rabbit consumer завершен")));
        QVERIFY(!env.log().contains(QStringLiteral("запрос полного реконнекта")));
        QCOMPARE(world.health()->rabbitDisconnects(), 1);
        // The stop was not told to suppress reconnects: the silence checked above comes from an
        // orderly stop, not from that flag.
        QVERIFY(env.log().contains(QStringLiteral("Rabbit stopListen запрошен isConnected[true] suppressReconnect[false]")));
    }

    void aSecondStartWaitsForTheFirst()
    {
        TestEnvironment env;
        LinkWorld world;
        world.terminals.setBroker(std::nullopt);
        const RabbitMQConfig config = testBrokerConfig();
        // With no broker in the backend's answer nobody else declares the queue, and the start
        // fails when it is missing, as aMissingQueueFailsTheStartAndAsksForARebuild shows.
        TestBroker::declareQueue(world.queueName());
        auto rabbit = world.rabbit();
        auto first = rabbit->startListen(config);
        // The start is marked as in flight within the call itself, before the event loop turns.
        // That is what lets a second call right behind it see the first one.
        QVERIFY(rabbit->isStarting());
        auto second = rabbit->startListen(config);
        QVERIFY(env.log().contains(QStringLiteral("Rabbit startListen: ожидаем завершение предыдущего")));
        driveTask(env.clock(), std::move(first));
        driveTask(env.clock(), std::move(second));
        QVERIFY(!rabbit->isStarting());
        // The second call shares the result of the first: one start requested, one session opened,
        // and both tasks finish.
        QCOMPARE(env.log().matching(QStringLiteral("Rabbit startListen запрошен")).size(), 1);
        QCOMPARE(di::get<AmqpService>()->session(), 1);
        QVERIFY(rabbit->isConnected());
    }

    // A stop while a start waits to set up its queue ends that start at once: a start that
    // follows does not wait for the closed session.
    void aStopEndsTheStartInFlight()
    {
        TestEnvironment env;
        LinkWorld world;
        world.terminals.setBroker(std::nullopt);
        const RabbitMQConfig config = testBrokerConfig();
        TestBroker::declareQueue(world.queueName());
        auto rabbit = world.rabbit();
        auto first = rabbit->startListen(config);
        std::exception_ptr error;
        bool done = false;
        // Runs the start without blocking the test; its end is reported through error and done,
        // which are passed by reference and therefore declared first.
        auto runner = test_detail::runToEnd(first, error, done);
        // Connected; the settling time before the queue set-up stands still on the virtual clock.
        QVERIFY(settleUntil([] { return di::get<AmqpService>()->channelPtr() != nullptr; }));
        QVERIFY(!done);

        // No virtual time passes from here until done is set. A start that ended just because its
        // settling time ran out would still be waiting.
        waitTask(rabbit->stopListen());
        QVERIFY(settleUntil([&] { return done; }));
        // A stopped start ends with an error, so its caller can't take it for a connection.
        QVERIFY(error);
        QVERIFY(!rabbit->isStarting());

        // The queue needs no new declaration: the stopped start never got as far as consuming, and
        // an auto-delete queue goes away after losing a consumer, not for want of one.
        driveTask(env.clock(), rabbit->startListen(config));
        QVERIFY(!env.log().contains(QStringLiteral("Rabbit startListen: ожидаем завершение предыдущего")));
        QVERIFY(rabbit->isConnected());
    }

    // A stop ends the start in flight at once in every phase of its connect: while the previous
    // session closes, during a connection attempt, in the wait between two attempts. The stopped
    // start makes no further attempt, and the next start does not wait for it.
    void aStopEndsTheStartInEveryPhase_data()
    {
        // The words select the set-up in the test body: closing uses the real broker, silent and
        // dropping use a local listener.
        QTest::addColumn<QString>("phase");
        QTest::newRow("while the previous session closes") << "closing";
        QTest::newRow("during a connection attempt") << "silent";
        QTest::newRow("between two connection attempts") << "dropping";
    }

    void aStopEndsTheStartInEveryPhase()
    {
        QFETCH(QString, phase);
        TestEnvironment env;
        LinkWorld world;
        world.terminals.setBroker(std::nullopt);
        const RabbitMQConfig brokerConfig = testBrokerConfig();
        TestBroker::declareQueue(world.queueName());
        auto rabbit = world.rabbit();

        // A broker address that takes connections and drops each at once, or never answers.
        QTcpServer address;
        QVERIFY(address.listen(QHostAddress::LocalHost, 0));
        int accepted = 0;
        connect(&address, &QTcpServer::newConnection, this, [&] {
            // One signal may stand for several connections, so all waiting ones are taken. The
            // counter later proves how many attempts were made.
            while (QTcpSocket *socket = address.nextPendingConnection()) {
                ++accepted;
                if (phase == QLatin1String("dropping")) {
                    socket->abort();
                }
            }
        });
        RabbitMQConfig config = brokerConfig;
        if (phase == QLatin1String("closing")) {
            // A finished first start leaves an open session, which the second start has to close
            // before it can connect.
            driveTask(env.clock(), rabbit->startListen(brokerConfig));
            QVERIFY(rabbit->isConnected());
        } else {
            config.port = QString::number(address.serverPort());
        }

        auto starting = rabbit->startListen(config);
        std::exception_ptr error;
        bool done = false;
        auto runner = test_detail::runToEnd(starting, error, done);
        if (phase == QLatin1String("silent")) {
            // An accepted connection means the attempt is under way and now waits for an answer
            // that doesn't come.
            QVERIFY(settleUntil([&] { return accepted == 1; }));
        } else if (phase == QLatin1String("dropping")) {
            // The first attempt failed; the wait before the next stands still on the virtual clock.
            QVERIFY(settleUntil([&] { return accepted == 1 && workerCallsInFlight() == 0; }));
        }
        QVERIFY(!done);

        // The stop is not awaited yet. The start must end first, within two seconds of real time,
        // even while a silent connection attempt is still open; the stop is driven to its end
        // after the sockets are dropped.
        auto stopping = rabbit->stopListen();
        QVERIFY(settleUntil([&] { return done; }, 2000));
        QVERIFY(error);
        QVERIFY(!rabbit->isStarting());
        // The attempt still on its way ends when the address drops it.
        for (QTcpSocket *socket : address.findChildren<QTcpSocket *>()) {
            socket->abort();
        }
        driveTask(env.clock(), std::move(stopping));
        // Leaves virtual time for a further attempt, which the count below would reveal. The
        // closing phase expects 0 because its start was aimed at the real broker and never at this
        // listener.
        driveFor(env.clock(), 5s);
        QCOMPARE(accepted, phase == QLatin1String("closing") ? 0 : 1);
        QVERIFY(!rabbit->isClientCreated());

        // The queue goes with its last consumer (auto-delete); the backend declares it anew.
        TestBroker::declareQueue(world.queueName());
        driveTask(env.clock(), rabbit->startListen(brokerConfig));
        QVERIFY(!env.log().contains(QStringLiteral("Rabbit startListen: ожидаем завершение предыдущего")));
        QVERIFY(rabbit->isConnected());
    }

    void aMissingQueueFailsTheStartAndAsksForARebuild()
    {
        TestEnvironment env;
        LinkWorld world;
        world.terminals.setBroker(std::nullopt);
        const RabbitMQConfig config = testBrokerConfig();
        // Tells an expected error apart from a start that returned normally; an exception of
        // another type leaves the test as a failure.
        bool failed = false;
        try {
            driveTask(env.clock(), world.rabbit()->startListen(config));
        } catch (const AmqpError &error) {
            failed = true;
            // 404 is the AMQP reply code for a queue that doesn't exist.
            QCOMPARE(error.replyCode(), 404);
        }
        QVERIFY(failed);
        QVERIFY(env.log().contains(QStringLiteral("Ошибка declare/consume очереди queue[%1]").arg(world.queueName())));
        QVERIFY(!world.rabbit()->isConnected());
        // The failed set-up asks for the rebuild itself, and the request is still in its debounce.
        // The source can be read during that wait, not just while a repeat is queued behind a
        // running rebuild.
        QVERIFY(world.reconnectManager()->isDebouncePending());
        QCOMPARE(world.reconnectManager()->queuedSource(), std::optional<QString>(QStringLiteral("rabbit_queue_setup_error")));
    }

    void connectFailsWhenTheBrokerCannotBeReached()
    {
        TestEnvironment env;
        LinkWorld world;
        world.terminals.setBroker(FakeTerminalBackend::Broker{TestBroker::host(), QString::number(BackendWorld::closedPort()),
                                                              TestBroker::user(), TestBroker::password(), TestBroker::vhost()});
        const auto outcome = driveTask(env.clock(), world.serviceTerminals()->sendConnect(SendConnectOptions{}));
        QVERIFY(!outcome.isSuccess());
        QCOMPARE(outcome.error().as<AmqpError>()->kind(), AmqpError::Kind::ConnectionFailed);
        // The response stays, and all five attempts were made.
        QVERIFY(world.serviceTerminals()->connectData().has_value());
        QVERIFY(outcome.error().toString().contains(QStringLiteral("after 5 attempts")));
        QCOMPARE(world.health()->rabbitErrors(), 1);
    }

    // The link over TLS as the settings ask for it, with the broker's address from the connect
    // answer: a certificate that does not verify fails the connect (the kind the reconnect
    // manager retries) and nothing goes over plain; auto on the plain port is plain as before.
    void theLinkRunsOverTlsWhenTheSettingsAskForIt_data()
    {
        QTest::addColumn<QString>("brokerTls");
        QTest::addColumn<QString>("caFile");
        QTest::addColumn<bool>("tlsPort");
        QTest::addColumn<bool>("connects");
        QTest::addColumn<QString>("ssl");
        QTest::newRow("on, the CA that signed it") << "on" << "ca.crt" << true << true << "true";
        QTest::newRow("on, another CA") << "on" << "other-ca.crt" << true << false << "";
        QTest::newRow("on, a plain broker") << "on" << "ca.crt" << false << false << "";
        QTest::newRow("auto, the plain port") << "auto" << "" << false << true << "false";
        QTest::newRow("off, the plain port") << "off" << "" << false << true << "false";
    }

    void theLinkRunsOverTlsWhenTheSettingsAskForIt()
    {
        QFETCH(QString, brokerTls);
        QFETCH(QString, caFile);
        QFETCH(bool, tlsPort);
        QFETCH(bool, connects);
        QFETCH(QString, ssl);
        QVERIFY2(TestBroker::tlsPort() > 0, "the test broker has no TLS listener");
        TestEnvironment env;
        QHash<QString, QString> settings{{QStringLiteral("broker_tls"), brokerTls}};
        if (!caFile.isEmpty()) {
            settings.insert(QStringLiteral("broker_ca_file"), TestBroker::tlsFile(caFile));
        }
        LinkWorld world(true, settings);
        world.terminals.setBroker(FakeTerminalBackend::Broker{TestBroker::host(),
                                                              QString::number(tlsPort ? TestBroker::tlsPort() : TestBroker::port()),
                                                              TestBroker::user(), TestBroker::password(), TestBroker::vhost()});
        const auto outcome = driveTask(env.clock(), world.serviceTerminals()->sendConnect(SendConnectOptions{}));
        QCOMPARE(outcome.isSuccess(), connects);
        if (!connects) {
            QCOMPARE(outcome.error().as<AmqpError>()->kind(), AmqpError::Kind::ConnectionFailed);
            QVERIFY2(outcome.error().toString().contains(QStringLiteral("(TLS)")), qPrintable(outcome.error().toString()));
            QVERIFY(!world.rabbit()->isConnected());
            return;
        }
        QVERIFY(world.rabbit()->isConnected());
        QVERIFY(publishAll(world, {world.context(QStringLiteral("101"), createdAt(env.clock(), 0)).body()}));
        QCOMPARE(world.shownOrderNumber(), QStringLiteral("101"));
        const QString connections = TestBroker::ctl({"list_connections", "client_properties", "ssl"});
        QStringList mine;
        for (const QString &line : connections.split(u'\n')) {
            if (line.contains(QStringLiteral("guest-screen-app"))) {
                mine.append(line.trimmed());
            }
        }
        QCOMPARE(mine.size(), 1);
        QVERIFY2(mine.first().endsWith(ssl), qPrintable(mine.first()));
    }

    void portText_data()
    {
        // Text that gives no usable port falls back to 5672, the standard AMQP port; 70000 is
        // above the highest port, 65535. The valid row uses 5673 so that a fallback can't pass for
        // a parsed number.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("port");
        QTest::newRow("number") << "5673" << 5673;
        QTest::newRow("letters") << "amqp" << 5672;
        QTest::newRow("empty") << "" << 5672;
        QTest::newRow("out of range") << "70000" << 5672;
    }

    void portText()
    {
        QFETCH(QString, text);
        QFETCH(int, port);
        QCOMPARE(ServiceRabbit::parsePort(text), port);
    }

};

GS_TEST_GUILESS_MAIN(TestServiceRabbit)
#include "test_service_rabbit.moc"
