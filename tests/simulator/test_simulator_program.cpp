/*
 * Starts the simulator as a separate process and judges it from outside: exit code, standard
 * output, standard error, the files it writes and its HTTP answers. The tests of refusals and help
 * run it to its end through runToEnd, which gathers the code and texts into a Finished. The last
 * test leaves it running, learns its address from a file in a temporary state folder, queries it
 * over HTTP, and stops it before reading its output.
 */
#include "core/models/payload/payload_data.h"
#include "scenario/restaurant.h"
#include "simulator_test_world.h"
#include "test_support.h"
#include "test_main.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

struct Finished {
    int exitCode = -1;
    QString out;
    QString err;
};

// Arguments go to the program as a list with no shell between, so paths need no quoting. The wait
// is at most 60 s, and the two output channels are kept apart.
Finished runToEnd(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral(POS_SIMULATOR_PROGRAM), arguments);
    process.waitForFinished(60000);
    return Finished{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                    QString::fromUtf8(process.readAllStandardError())};
}

// A file that cannot be opened gives an empty string. Trimming drops a final line break, which
// would spoil the URLs built from the text.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

} // namespace

// The program as scripts start it: its options, its answers when it cannot start, and the files
// it writes for them once it listens.
class TestSimulatorProgram : public QObject {
    Q_OBJECT

private slots:
    void itRefusesToStartWithAClearMessage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("message");
        // Exit code 2 goes with a wrong command line, 1 with a correct one whose scenarios or port
        // cannot be used.
        QTest::newRow("unknown option") << QStringList{"--nope=1"} << 2 << "pos-simulator: unknown option [--nope]";
        QTest::newRow("bad value") << QStringList{"--speed=fast"} << 2 << "pos-simulator: --speed: expected a number";
        QTest::newRow("no scenarios") << QStringList{"--scenarios=/nonexistent/scenarios"} << 1
                                      << "pos-simulator: /nonexistent/scenarios: no such file or folder";
    }

    void itRefusesToStartWithAClearMessage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, message);
        const Finished finished = runToEnd(arguments);
        QCOMPARE(finished.exitCode, exitCode);
        QVERIFY2(finished.err.contains(message), qPrintable(finished.err));
    }

    void helpListsTheOptions()
    {
        const Finished finished = runToEnd({QStringLiteral("--help")});
        QCOMPARE(finished.exitCode, 0);
        QVERIFY(finished.out.startsWith(QStringLiteral("usage: pos-simulator")));
        QVERIFY(finished.out.contains(QStringLiteral("--service-password=PW")));
    }

    void aTakenPortIsReported()
    {
        QTcpServer taken;
        // With no port given the system picks a free one, and it stays taken until the test ends.
        QVERIFY(taken.listen(QHostAddress::LocalHost));
        const Finished finished =
            runToEnd({QStringLiteral("--http-port=%1").arg(taken.serverPort()),
                      QStringLiteral("--scenarios=") + testDataPath(QStringLiteral("simulator"))});
        QCOMPARE(finished.exitCode, 1);
        QVERIFY2(finished.err.contains(QStringLiteral("cannot listen on 127.0.0.1:%1").arg(taken.serverPort())),
                 qPrintable(finished.err));
    }

    // Once it listens it writes where it is and the launch payload for the screen, and plays.
    void itWritesItsAddressAndTheLaunchPayload()
    {
        // Declared before the process, so the folder is deleted after the process object, whose
        // destructor kills a child still running when a check fails early.
        QTemporaryDir state;
        QProcess process;
        process.setProcessChannelMode(QProcess::SeparateChannels);
        // No HTTP port is given, so the address has to come from base_url. At speed 100 the 2 s
        // before the second frame become 20 ms. No broker is started here, and playing must go on
        // without one.
        process.start(QStringLiteral(POS_SIMULATOR_PROGRAM),
                      {QStringLiteral("--state-dir=") + state.path(),
                       QStringLiteral("--scenarios=") + testDataPath(QStringLiteral("simulator")),
                       QStringLiteral("--service-password=") + SimulatorTestWorld::kPassword,
                       QStringLiteral("--broker-port=1"), QStringLiteral("--speed=100")});
        QVERIFY(process.waitForStarted());
        const QString baseUrlFile = QDir(state.path()).filePath(QStringLiteral("base_url"));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(baseUrlFile), 30000);
        const QString baseUrl = readText(baseUrlFile);
        QVERIFY2(baseUrl.startsWith(QStringLiteral("http://127.0.0.1:")), qPrintable(baseUrl));

        // Read without a wait of its own, so the program must have written launch_payload.json by
        // the time base_url appears.
        const PayloadData payload = PayloadData::fromJson(
            JsonText::parse(readText(QDir(state.path()).filePath(QStringLiteral("launch_payload.json")))));
        QCOMPARE(payload, Restaurant::load(testDataPath(QStringLiteral("simulator/restaurant.json"))).launchPayload);

        QTRY_VERIFY_WITH_TIMEOUT(httpRequest("GET", QUrl(baseUrl + QStringLiteral("/simulator/status"))).json()["player"]["played"]
                                         .get<int>()
                                     > 1,
                                 30000);
        // Percent-encoding keeps characters such as & or = in the password from splitting the form
        // body.
        const HttpAnswer token = httpRequest(
            "POST", QUrl(baseUrl + QStringLiteral("/realms/master/protocol/openid-connect/token")),
            "grant_type=password&client_id=services-cli&username=guest-screen-app&password="
                + QUrl::toPercentEncoding(SimulatorTestWorld::kPassword),
            {{"Content-Type", "application/x-www-form-urlencoded"}});
        QCOMPARE(token.status, 200);

        process.terminate();
        QVERIFY(process.waitForFinished(30000));
        const QString out = QString::fromUtf8(process.readAllStandardOutput());
        QVERIFY2(out.contains(QStringLiteral("pos-simulator: listening on ") + baseUrl), qPrintable(out));
        const QString log = QString::fromUtf8(process.readAllStandardError());
        // The password came in on the command line and in the token request, yet must not reach
        // the log.
        QVERIFY(!log.contains(SimulatorTestWorld::kPassword));
        QVERIFY2(log.contains(QStringLiteral("Сценарий[1/1 Короткий] шаг[1/6 Ожидание]")), qPrintable(log.left(3000)));
    }
};

GS_TEST_GUILESS_MAIN(TestSimulatorProgram)
#include "test_simulator_program.moc"
