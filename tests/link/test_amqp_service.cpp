/*
 * Runs AmqpService against a real test broker, covering connect and close, session numbers, error
 * callbacks, TLS and message delivery. A test creates a client from settings, connects, consumes
 * from a queue through the channel and closes again; createClient() and close() each advance the
 * session number, and results that belong to an older session do not reach the callbacks. Failed
 * connects are driven with the virtual clock, while delivery and heartbeats run in real time.
 * Where silence or bursts are needed, a TCP proxy stands between client and broker.
 */
#include "core/services/amqp/broker_tls.h"
#include "core/services/amqp_service.h"
#include "test_broker.h"
#include "tcp_proxy.h"
#include "test_support.h"
#include "test_main.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QHostInfo>
#include <QTcpServer>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// The default port is asked for at each call. Tests pass another one to reach the TLS listener,
// the proxy or a port where nothing listens, and the rest of the settings stay the same.
AmqpConnectionSettings brokerSettings(int port = TestBroker::port())
{
    AmqpConnectionSettings settings;
    settings.host = TestBroker::host();
    settings.port = port;
    settings.virtualHost = TestBroker::vhost();
    settings.user = TestBroker::user();
    settings.password = TestBroker::password();
    settings.connectionName = QStringLiteral("guest-screen-app");
    return settings;
}

// A port on loopback where nothing listens.
int closedPort()
{
    // With no port given, the system picks a free one. The number is read before the server is
    // destroyed on return, which closes the port again, so a later connect is refused unless
    // another program has taken it meanwhile.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost);
    return server.serverPort();
}

// Records the service's callbacks in the order they are called, so that a single comparison checks
// which came, how often and in what order.
struct Callbacks {
    QStringList calls;
    void install(AmqpService &service)
    {
        service.onConnected = [this] { calls << "connected"; };
        service.onDisconnected = [this] { calls << "disconnected"; };
        // Keeps the part of the message before the first colon: "ChannelException: some text" is
        // recorded as "error:ChannelException", so tests do not depend on the wording after it.
        service.onError = [this](const std::exception &error) { calls << QStringLiteral("error:") + QString::fromUtf8(error.what()).section(':', 0, 0); };
    }
};

// Publishes {"n":1} … {"n":count} to the queue, in order, and returns the bodies.
QList<QByteArray> publishNumbered(const QString &queue, int count)
{
    // The returned list is what the tests compare the received messages with, so a lost, repeated
    // or reordered message shows up.
    QList<QByteArray> bodies;
    for (int n = 1; n <= count; ++n) {
        bodies.append(QStringLiteral("{\"n\":%1}").arg(n).toUtf8());
        TestBroker::publish(queue, bodies.last());
    }
    return bodies;
}

// Runs a task to its end while the virtual clock moves on in steps.
template <class T>
void driveUntilDone(QCoro::Task<T> &task, VirtualClock &clock, std::chrono::milliseconds step = 500ms)
{
    // Ends after 2000 rounds even if the task has not: about 10 s of real time and, at the default
    // step, 2000 × 500 ms = 1000 s on the virtual clock. It reports nothing in that case, so the
    // caller has to look at isReady().
    for (int i = 0; i < 2000 && !task.isReady(); ++i) {
        // Runs the event loop so that real sockets get on with their work; the clock step after it
        // lets waits on the virtual clock run out.
        QTest::qWait(5);
        clock.advance(step);
    }
}

} // namespace

class TestAmqpService : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // When initTestCase() fails, Qt Test runs none of the test functions, so a missing broker
        // gives one clear message instead of a failure per test.
        QVERIFY2(TestBroker::port() > 0, "the test broker is not running");
    }

    void connectOpensAChannelAndCallsOnConnected()
    {
        // The tests that pass false do not drive env.clock(); those that use driveUntilDone()
        // construct the environment with its default.
        TestEnvironment env(false);
        AmqpService service;
        Callbacks callbacks;
        callbacks.install(service);
        service.createClient(brokerSettings());
        // Sessions count from 0: createClient() makes it 1 and close() makes it 2, so whatever
        // still arrives for session 1 is recognisably old.
        QCOMPARE(service.session(), 1);
        waitTask(service.connect());
        QCOMPARE(callbacks.calls, QStringList{"connected"});
        QVERIFY(service.channel() != nullptr);
        waitTask(service.close());
        QCOMPARE(service.session(), 2);
        QVERIFY(service.client() == nullptr);
    }

    void connectionNameCarriesARandomPrefix()
    {
        TestEnvironment env(false);
        AmqpService service;
        service.createClient(brokerSettings());
        // The name is settled when the client is created, before connect(): eight random letters
        // or digits, an underscore and the configured name.
        const QString name = service.getClient().settings().connectionName;
        QVERIFY2(QRegularExpression("^[A-Za-z0-9]{8}_guest-screen-app$").match(name).hasMatch(), qPrintable(name));
        waitTask(service.connect());
        // The broker lists a connection shortly after it opens.
        QStringList names;
        // Asks up to 10 times, 200 ms apart, so the broker has about 2 s to list the connection.
        for (int i = 0; i < 10 && !names.contains(name); ++i) {
            QTest::qWait(200);
            names = TestBroker::connectionNames();
        }
        QVERIFY2(names.contains(name), qPrintable(TestBroker::ctl({"list_connections", "client_properties"})));
        waitTask(service.close());
    }

    void twoClientsHaveDifferentNamesAndConsecutiveSessions()
    {
        TestEnvironment env(false);
        AmqpService service;
        service.createClient(brokerSettings());
        const QString first = service.getClient().settings().connectionName;
        const int firstSession = service.session();
        waitTask(service.close());
        service.createClient(brokerSettings());
        QVERIFY(service.getClient().settings().connectionName != first);
        // One step for close() and one for the second createClient(): 1, then 2, then 3.
        QCOMPARE(service.session(), firstSession + 2);
        waitTask(service.close());
    }

    void closeWithNothingOpenAdvancesTheSession()
    {
        TestEnvironment env(false);
        AmqpService service;
        waitTask(service.close());
        // close() counts as a change of session even with no client, taking it from 0 to 1.
        QCOMPARE(service.session(), 1);
        // getClient() throws when there is no client, while client() gives a null pointer, as the
        // first test checks after close().
        QVERIFY_THROWS_EXCEPTION(std::logic_error, service.getClient());
    }

    void failedConnectCallsOnErrorThenOnDisconnectedAndRethrows()
    {
        TestEnvironment env;
        AmqpService service;
        Callbacks callbacks;
        callbacks.install(service);
        service.createClient(brokerSettings(closedPort()));
        auto task = service.connect();
        driveUntilDone(task, env.clock());
        QVERIFY(task.isReady());
        // The failure arrives twice: through the callbacks, and as an exception to whoever awaits
        // connect().
        QVERIFY_THROWS_EXCEPTION(AmqpError, waitTask(task));
        QCOMPARE(callbacks.calls, (QStringList{"error:ConnectionFailedException", "disconnected"}));
    }

    // The broker closes the connection in answer to a channel open (here: a second channel
    // beyond the negotiated maximum of one): the failure reaches the callbacks once.
    void aConnectionClosedDuringChannelOpenIsReportedOnce()
    {
        TestEnvironment env;
        AmqpService service;
        Callbacks callbacks;
        callbacks.install(service);
        AmqpConnectionSettings settings = brokerSettings();
        settings.maxChannels = 1;
        service.createClient(settings);
        waitTask(service.connect());
        QCOMPARE(callbacks.calls, QStringList{"connected"});

        // Connecting again on the same client asks for a second channel, which is what goes beyond
        // the limit set above.
        auto task = service.connect();
        // The smaller step limits the virtual time that can pass to 2000 × 10 ms = 20 s.
        driveUntilDone(task, env.clock(), 10ms);
        QVERIFY(task.isReady());
        QVERIFY_THROWS_EXCEPTION(AmqpError, waitTask(task));
        // Whatever else the closing link still reports arrives by now.
        QTest::qWait(300);
        QCOMPARE(callbacks.calls.filter(QRegularExpression("^error:")).size(), 1);
        QCOMPARE(callbacks.calls.count(QStringLiteral("disconnected")), 1);
        // The first "connected", one error and one "disconnected" make three; a second "connected"
        // or a repeated report would raise the count.
        QCOMPARE(callbacks.calls.size(), 3);
        waitTask(service.close());
    }

    void overtakenConnectFailureIsStaleButStillRethrown()
    {
        TestEnvironment env;
        AmqpService service;
        Callbacks callbacks;
        callbacks.install(service);
        service.createClient(brokerSettings(closedPort()));
        auto task = service.connect();
        // close() advances the session while the connect is still under way, so its failure
        // belongs to an old session: no callback hears of it, but the awaiting caller still gets
        // the exception.
        waitTask(service.close());
        driveUntilDone(task, env.clock());
        QVERIFY_THROWS_EXCEPTION(std::exception, waitTask(task));
        QVERIFY(callbacks.calls.isEmpty());
    }

    void lateChannelOfAReplacedClientIsClosedQuietly()
    {
        TestEnvironment env(false);
        AmqpService service;
        Callbacks callbacks;
        callbacks.install(service);
        service.createClient(brokerSettings());
        auto first = service.connect();
        // A new session starts before the first channel arrives.
        service.createClient(brokerSettings());
        // The overtaken connect ends without an exception, and its channel must not become the
        // service's channel: channel() stays null until the second client connects.
        waitTask(first);
        QVERIFY(callbacks.calls.isEmpty());
        QVERIFY(service.channel() == nullptr);
        waitTask(service.connect());
        QCOMPARE(callbacks.calls, QStringList{"connected"});
        waitTask(service.close());
    }

    void errorKinds_data()
    {
        // The kind travels as an int, which Qt Test can store without declaring the enum as a meta
        // type.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("calls");
        // A missed heartbeat is the one kind in this table that is not followed by onDisconnected.
        QTest::newRow("missed heartbeat: error only") << int(AmqpError::Kind::HeartbeatMissed) << QStringList{"error:HeartbeatFailedException"};
        QTest::newRow("connection closed by the broker") << int(AmqpError::Kind::ConnectionClosed)
                                                          << QStringList{"error:ConnectionException", "disconnected"};
        QTest::newRow("channel closed by the broker") << int(AmqpError::Kind::ChannelClosed)
                                                       << QStringList{"error:ChannelException", "disconnected"};
        QTest::newRow("fatal protocol error") << int(AmqpError::Kind::Protocol) << QStringList{"error:FatalException", "disconnected"};
    }

    void errorKinds()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, calls);
        TestEnvironment env(false);
        AmqpService service;
        Callbacks callbacks;
        callbacks.install(service);
        service.createClient(brokerSettings());
        // The error is handed in directly, without connecting, so the table tests just the mapping
        // from kind to callbacks.
        service.handleError(AmqpError(AmqpError::Kind(kind), QStringLiteral("x")), service.session());
        QCOMPARE(callbacks.calls, calls);
        callbacks.calls.clear();
        // The same error with the previous session's number must be ignored, as it would come from
        // a client already replaced.
        service.handleError(AmqpError(AmqpError::Kind(kind), QStringLiteral("x")), service.session() - 1);
        QVERIFY(callbacks.calls.isEmpty());
    }

    // The link over TLS: the broker's certificate checked against the CA that signed it, then
    // the same consume as in plain.
    void tlsConnectAndConsume_data()
    {
        QTest::addColumn<QString>("host");
        // The certificate has to be valid for the host as it is written in the settings, so the
        // name and the address are tried separately.
        QTest::newRow("by name") << "localhost";
        QTest::newRow("by address") << "127.0.0.1";
    }

    void tlsConnectAndConsume()
    {
        QFETCH(QString, host);
        QVERIFY2(TestBroker::tlsPort() > 0, "the test broker has no TLS listener");
        TestEnvironment env(false);
        const QString queue = QStringLiteral("amqp-test-tls-consume");
        TestBroker::declareQueue(queue);
        AmqpService service;
        AmqpConnectionSettings settings = brokerSettings(TestBroker::tlsPort());
        settings.host = host;
        settings.tls = true;
        settings.caFile = TestBroker::tlsFile(QStringLiteral("ca.crt"));
        service.createClient(settings);
        waitTask(service.connect());
        // A passive declare creates nothing and fails if the queue is missing, so it confirms that
        // the client sees the queue declared above.
        waitTask(service.channel()->declareQueuePassive(queue));
        auto consumer = waitTask(service.channel()->consume(queue, queue));
        QList<QByteArray> received;
        QObject::connect(consumer.get(), &AmqpConsumer::message, [&](const QByteArray &body) { received.append(body); });
        const QList<QByteArray> bodies = publishNumbered(queue, 100);
        QTRY_COMPARE(received.size(), 100);
        QCOMPARE(received, bodies);
        // Asks the broker whether a connection uses TLS, since the messages would arrive just the
        // same over a plain one.
        QVERIFY(TestBroker::ctl({"list_connections", "ssl"}).contains(QStringLiteral("true")));
        waitTask(service.close());
        TestBroker::deleteQueue(queue);
    }

    // A certificate that does not verify is a failed connect, as a broker out of reach is
    // (the reconnect manager retries it): another CA, another name, or a plain listener; the
    // link never goes on without TLS.
    void tlsRefusesWhatDoesNotVerify_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("plainPort");
        QTest::addColumn<QString>("caFile");
        QTest::newRow("another CA") << "localhost" << false << "other-ca.crt";
        QTest::newRow("a name the certificate does not hold") << "localhost.localdomain" << false << "ca.crt";
        QTest::newRow("a plain listener") << "localhost" << true << "ca.crt";
        QTest::newRow("no CA file") << "localhost" << false << "missing.crt";
    }

    void tlsRefusesWhatDoesNotVerify()
    {
        QFETCH(QString, host);
        QFETCH(bool, plainPort);
        QFETCH(QString, caFile);
        QVERIFY2(TestBroker::tlsPort() > 0, "the test broker has no TLS listener");
        if (host == QStringLiteral("localhost.localdomain") && QHostInfo::fromName(host).addresses().isEmpty()) {
            // Only a name that reaches the broker shows a name check: use the machine's own name.
            host = QHostInfo::localHostName();
        }
        TestEnvironment env;
        AmqpService service;
        Callbacks callbacks;
        callbacks.install(service);
        // In the plain listener row the client starts a TLS handshake on a port that speaks bare
        // AMQP, so the handshake cannot succeed.
        AmqpConnectionSettings settings = brokerSettings(plainPort ? TestBroker::port() : TestBroker::tlsPort());
        settings.host = host;
        settings.tls = true;
        settings.caFile = TestBroker::tlsFile(caFile);
        settings.socketTimeout = std::chrono::seconds(5);
        // A single attempt with a 5 s socket limit lets the failure surface without going through
        // repeated tries.
        settings.connectionAttempts = 1;
        service.createClient(settings);
        auto connecting = service.connect();
        driveUntilDone(connecting, env.clock());
        QVERIFY(connecting.isReady());
        // Stays empty if connect() does not throw, so the check for "TLS" below also fails when a
        // connection was wrongly accepted.
        QString failure;
        try {
            waitTask(connecting);
        } catch (const AmqpError &error) {
            QCOMPARE(int(error.kind()), int(AmqpError::Kind::ConnectionFailed));
            failure = QString::fromUtf8(error.what());
        }
        QVERIFY2(failure.contains(QStringLiteral("TLS")), qPrintable(failure));
        // The callbacks are the same as for a port where nothing listens, so code that handles an
        // unreachable broker handles this too.
        QCOMPARE(callbacks.calls, (QStringList{"error:ConnectionFailedException", "disconnected"}));
        QVERIFY(service.channel() == nullptr);
    }

    // Which port the link takes TLS on.
    void brokerTlsSetting_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("tls"); // "yes", "no" or "unreadable"
        // In auto mode the port decides: 5671 means TLS and 5672 means plain. "on" and "off"
        // override the port.
        QTest::newRow("auto, AMQPS port") << "auto" << 5671 << "yes";
        QTest::newRow("auto, AMQP port") << "auto" << 5672 << "no";
        QTest::newRow("empty is auto") << "" << 5671 << "yes";
        // Blanks around the setting and its letter case do not matter.
        QTest::newRow("AUTO in capitals") << " AUTO " << 5672 << "no";
        QTest::newRow("on, AMQP port") << "on" << 5672 << "yes";
        QTest::newRow("off, AMQPS port") << "off" << 5671 << "no";
        // "yes" is not among the accepted words even though "on" is; parse() then gives no mode
        // instead of falling back to auto.
        QTest::newRow("something else") << "yes" << 5671 << "unreadable";
    }

    void brokerTlsSetting()
    {
        QFETCH(QString, setting);
        QFETCH(int, port);
        QFETCH(QString, tls);
        const auto mode = BrokerTls::parse(setting);
        if (tls == QStringLiteral("unreadable")) {
            QVERIFY(!mode);
            return;
        }
        QVERIFY(mode);
        QCOMPARE(BrokerTls::useTls(*mode, port), tls == QStringLiteral("yes"));
        // These two checks do not depend on the port: without a file of its own the setting names
        // the system's CA bundle, and a given file replaces it.
        QCOMPARE(BrokerTls{}.trustedCaFile(), QStringLiteral("/etc/ssl/certs/ca-certificates.crt"));
        QCOMPARE((BrokerTls{*mode, QStringLiteral("/etc/ca.pem")}.trustedCaFile()), QStringLiteral("/etc/ca.pem"));
    }

    void consumerReceivesPublishedMessages()
    {
        TestEnvironment env(false);
        const QString queue = QStringLiteral("amqp-test-consume");
        TestBroker::declareQueue(queue);
        AmqpService service;
        service.createClient(brokerSettings());
        waitTask(service.connect());
        waitTask(service.channel()->declareQueuePassive(queue));
        auto consumer = waitTask(service.channel()->consume(queue, queue));
        QList<QByteArray> received;
        QObject::connect(consumer.get(), &AmqpConsumer::message, [&](const QByteArray &body) { received.append(body); });
        TestBroker::publish(queue, "{\"n\":1}");
        TestBroker::publish(queue, "{\"n\":2}");
        // Deliveries come through the event loop, so the comparison is retried while events are
        // processed; the list is compared in full once both have arrived.
        QTRY_COMPARE(received.size(), 2);
        QCOMPARE(received, (QList<QByteArray>{"{\"n\":1}", "{\"n\":2}"}));
        waitTask(service.close());
        TestBroker::deleteQueue(queue);
    }

    // Messages that wait in the queue come right behind the broker's consume-ok, mostly in the
    // same read as the reply, and more of them than the client handles in one turn: every one
    // arrives, in order, with nothing more coming from the broker to wake the client.
    void aBacklogWaitingBeforeTheConsumerAllArrives()
    {
        TestEnvironment env(false);
        const QString queue = QStringLiteral("amqp-test-backlog");
        TestBroker::declareQueue(queue);
        // Published before the client exists, so all 150 messages are already waiting when the
        // consumer is registered.
        const QList<QByteArray> published = publishNumbered(queue, 150);
        AmqpService service;
        service.createClient(brokerSettings());
        waitTask(service.connect());
        QList<QByteArray> received;
        std::shared_ptr<AmqpConsumer> consumer;
        // The stream is followed in the continuation of the consume, as the link does: the first
        // deliveries are handed over right behind the call's result.
        auto follow = [&]() -> QCoro::Task<> {
            // The signal is connected directly after the await resumes, with no return to the
            // event loop in between; a delivery emitted before that would be missed.
            consumer = co_await service.channel()->consume(queue, queue);
            QObject::connect(consumer.get(), &AmqpConsumer::message, [&](const QByteArray &body) { received.append(body); });
        };
        // The lambda is a coroutine and reaches its captures through the closure object, so
        // `follow` has to be a named variable that lives until the task has finished.
        waitTask(follow());
        // Within one heartbeat period (5 s), the first thing the idle broker would send.
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), published.size(), 4000);
        QCOMPARE(received, published);
        waitTask(service.close());
        TestBroker::deleteQueue(queue);
    }

    // A burst that reaches the client in one piece (the proxy holds the broker's frames, then
    // passes them on in a single write) is read into the client's buffer at once; the socket
    // then has nothing more to say, yet every message is handed over.
    void aBurstReadInOneGoIsDeliveredWhole()
    {
        TestEnvironment env(false);
        const QString queue = QStringLiteral("amqp-test-burst");
        TestBroker::declareQueue(queue);
        TcpProxy proxy(TestBroker::host(), quint16(TestBroker::port()));
        AmqpService service;
        // Connecting to the proxy's port puts it between client and broker, while publishing goes
        // to the broker directly and is not held up.
        service.createClient(brokerSettings(proxy.port()));
        waitTask(service.connect());
        auto consumer = waitTask(service.channel()->consume(queue, queue));
        QList<QByteArray> received;
        QObject::connect(consumer.get(), &AmqpConsumer::message, [&](const QByteArray &body) { received.append(body); });

        // Frozen after consume() has returned, because connecting and registering the consumer
        // need the broker's replies.
        proxy.freeze();
        const QList<QByteArray> published = publishNumbered(queue, 150);
        QTest::qWait(300); // the broker's frames reach the proxy
        // Shows that the proxy really held everything back; if messages had trickled through, the
        // burst would not arrive in one piece.
        QVERIFY(received.isEmpty());
        proxy.thaw();
        QTRY_COMPARE_WITH_TIMEOUT(received.size(), published.size(), 4000);
        QCOMPARE(received, published);
        waitTask(service.close());
        TestBroker::deleteQueue(queue);
    }

    void passiveDeclareOfAMissingQueueFailsAsAChannelError()
    {
        TestEnvironment env(false);
        AmqpService service;
        Callbacks callbacks;
        callbacks.install(service);
        service.createClient(brokerSettings());
        waitTask(service.connect());
        bool failed = false;
        try {
            waitTask(service.channel()->declareQueuePassive(QStringLiteral("no-such-queue")));
        } catch (const AmqpError &error) {
            failed = true;
            // In AMQP a passive declare of an unknown queue is answered with code 404 and closes
            // the channel, not the connection.
            QCOMPARE(error.kind(), AmqpError::Kind::ChannelClosed);
            QCOMPARE(error.replyCode(), 404);
        }
        QVERIFY(failed);
        // The call's exception and the callbacks both report the closed channel; the comparison is
        // retried because the callbacks may come after the exception.
        QTRY_COMPARE(callbacks.calls, (QStringList{"connected", "error:ChannelException", "disconnected"}));
        waitTask(service.close());
    }

    void brokerClosingTheConnectionEndsTheStreamAndReports()
    {
        TestEnvironment env(false);
        const QString queue = QStringLiteral("amqp-test-close");
        TestBroker::declareQueue(queue);
        AmqpService service;
        Callbacks callbacks;
        callbacks.install(service);
        service.createClient(brokerSettings());
        waitTask(service.connect());
        auto consumer = waitTask(service.channel()->consume(queue, queue));
        bool ended = false;
        // Either signal counts as the end of the stream here; which of the two is sent is left
        // open by this test.
        QObject::connect(consumer.get(), &AmqpConsumer::done, [&] { ended = true; });
        QObject::connect(consumer.get(), &AmqpConsumer::failed, [&] { ended = true; });
        TestBroker::closeAllConnections();
        QTRY_VERIFY_WITH_TIMEOUT(ended, 10000);
        QTRY_VERIFY(callbacks.calls.contains("error:ConnectionException"));
        QVERIFY(callbacks.calls.contains("disconnected"));
        waitTask(service.close());
        TestBroker::deleteQueue(queue);
    }

    // Heartbeats on the wire, at a 1-second period agreed for this test (the product asks for
    // 5): an idle connection is kept alive by the client's own heartbeats; a broker that falls
    // silent without closing anything (the proxy stops forwarding) is given up after three
    // missed heartbeats, reported through onError alone, and the consumer stream fails.
    void aSilentBrokerIsGivenUpAfterThreeMissedHeartbeats()
    {
        TestEnvironment env(false);
        const QString queue = QStringLiteral("amqp-test-heartbeat");
        TestBroker::declareQueue(queue);
        TcpProxy proxy(TestBroker::host(), quint16(TestBroker::port()));
        AmqpService service;
        Callbacks callbacks;
        callbacks.install(service);
        AmqpConnectionSettings settings = brokerSettings(proxy.port());
        settings.heartbeatSeconds = 1;
        service.createClient(settings);
        waitTask(service.connect());
        auto consumer = waitTask(service.channel()->consume(queue, queue));
        std::optional<AmqpError> failure;
        QObject::connect(consumer.get(), &AmqpConsumer::failed, [&](const AmqpError &error) { failure = error; });
        bool done = false;
        QObject::connect(consumer.get(), &AmqpConsumer::done, [&] { done = true; });

        // Idle for four periods: both sides' heartbeats keep the connection.
        QTest::qWait(4000);
        QCOMPARE(callbacks.calls, QStringList{"connected"});
        QVERIFY(!consumer->isEnded());

        proxy.freeze();
        // Waits for either ending, so a stream that ends with `done` fails at the next check at
        // once and not after the 10 s limit.
        QTRY_VERIFY_WITH_TIMEOUT(failure.has_value() || done, 10000);
        // Read right after the failure and before the thaw, while the time since the broker's last
        // data is still running. The limit below is three 1000 ms periods less 100 ms of
        // tolerance; giving up after two would measure about 2000.
        const qint64 silence = proxy.msSinceServerSent();
        QVERIFY(failure.has_value());
        QCOMPARE(failure->kind(), AmqpError::Kind::HeartbeatMissed);
        // Three periods without a frame, not two.
        QVERIFY2(silence >= 2900, qPrintable(QString::number(silence)));
        // No "disconnected" follows, the same as in the errorKinds table.
        QCOMPARE(callbacks.calls, (QStringList{"connected", "error:HeartbeatFailedException"}));
        // Lets frames through again so that close() can talk to the broker.
        proxy.thaw();
        waitTask(service.close());
        TestBroker::deleteQueue(queue);
    }

    void deletingTheQueueEndsTheConsumer()
    {
        TestEnvironment env(false);
        const QString queue = QStringLiteral("amqp-test-delete");
        TestBroker::declareQueue(queue);
        AmqpService service;
        service.createClient(brokerSettings());
        waitTask(service.connect());
        auto consumer = waitTask(service.channel()->consume(queue, queue));
        bool done = false;
        // The broker cancels a consumer whose queue is deleted, and this must appear as `done`, an
        // orderly end; `failed` is not listened to, so it would end in a timeout. The channel
        // itself is still closed normally afterwards.
        QObject::connect(consumer.get(), &AmqpConsumer::done, [&] { done = true; });
        TestBroker::deleteQueue(queue);
        QTRY_VERIFY_WITH_TIMEOUT(done, 10000);
        waitTask(service.close());
    }
};

GS_TEST_GUILESS_MAIN(TestAmqpService)
#include "test_amqp_service.moc"
