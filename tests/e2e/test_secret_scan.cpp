// Every secret the screen holds, and the loyalty guest's personal data, looked for in
// everything it writes or sends. The screen runs
// with a known value in each secret setting through a start, the link, a few contexts,
// undecodable messages, a failing backend, a crash, and the next start, which sends the crash
// report, up to its clean end. Then its standard error, its log file, the lines shipped to the
// log server, the error reports and the crash report are searched for each secret: none may
// appear. Everything written into the data folder must be the screen's user's only.

#include "end_to_end_run.h"
#include "fake_loki.h"
#include "fake_sentry.h"
#include "test_broker.h"
#include "test_main.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <csignal>
#include <sys/stat.h>
#include <functional>

namespace {

// Secret settings, each a value that no other text of a run contains by chance.
const QString kLokiPassword = QStringLiteral("loki-pw-5f3c9e21d7");
const QString kDebugConfigSecret = QStringLiteral("debug-secret-8e41b07a2c");
const QString kFigmaToken = QStringLiteral("figd_71c0e9a4b35d");
const QString kDefaultSettingsPin = QStringLiteral("7319");
// The PIN that the simulator's configuration update carries.
const QString kSimulatorPin = QStringLiteral("2468");
// A broker account of the test's own: the test broker's is "guest", a word every run writes.
const QString kBrokerUser = QStringLiteral("secret-scan");
const QString kBrokerPassword = QStringLiteral("amqp-pw-0b9d6c3e71");
// The loyalty client of the scenario ("anna" in the simulator's restaurant): what identifies
// her beyond the first name on the screen.
const QStringList kGuestData{QStringLiteral("Смирнова"), QStringLiteral("+7 916 123-45-67"),
                             QStringLiteral("7700 1234 5678 9012")};

QString readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// One output of the run and its text.
struct Output {
    QString name;
    QString text;
};

// Where `secret` appears in `text`, with some context; "" when it does not. A PIN counts only
// as a number of its own, not as four digits inside a longer one (a time, an id).
QString findSecret(const QString &text, const QString &secret)
{
    const bool digits = QRegularExpression(QStringLiteral("^\\d+$")).match(secret).hasMatch();
    const QRegularExpression pattern(digits ? QStringLiteral("(?<!\\d)%1(?!\\d)").arg(secret)
                                            : QRegularExpression::escape(secret));
    const auto match = pattern.match(text);
    if (!match.hasMatch()) {
        return {};
    }
    return text.mid(qMax(0, int(match.capturedStart()) - 120), 240);
}

} // namespace

class TestSecretScan : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(TestBroker::port() > 0, "the test broker is not running"); }

    void noSecretInAnyOutput()
    {
        FakeLoki loki;
        FakeSentry sentry;
        TestBroker::ctl({QStringLiteral("add_user"), kBrokerUser, kBrokerPassword});
        TestBroker::ctl({QStringLiteral("set_permissions"), QStringLiteral("-p"), TestBroker::vhost(), kBrokerUser,
                         QStringLiteral(".*"), QStringLiteral(".*"), QStringLiteral(".*")});
        TestBroker::ctl({QStringLiteral("set_user_tags"), kBrokerUser, QStringLiteral("administrator")});
        EndToEndRun run;
        run.setBrokerAccount(kBrokerUser, kBrokerPassword);
        run.setScreenEnvironment(QStringLiteral("GUEST_SCREEN_LOKI_BASE_URL"), loki.baseUrl());
        run.setScreenEnvironment(QStringLiteral("GUEST_SCREEN_LOKI_USER"), QStringLiteral("screen"));
        run.setScreenEnvironment(QStringLiteral("GUEST_SCREEN_LOKI_PASSWORD"), kLokiPassword);
        run.setScreenEnvironment(QStringLiteral("GUEST_SCREEN_SENTRY_DSN"), sentry.dsn());
        run.setScreenEnvironment(QStringLiteral("GUEST_SCREEN_DEBUG_CONFIG_SECRET"), kDebugConfigSecret);
        run.setScreenEnvironment(QStringLiteral("GUEST_SCREEN_FIGMA_TOKEN"), kFigmaToken);
        run.setScreenEnvironment(QStringLiteral("GUEST_SCREEN_DEFAULT_SETTINGS_PIN"), kDefaultSettingsPin);

        // Start, link and a few contexts.
        QVERIFY2(run.startSimulator(kScenarioSpeed), qPrintable(run.error()));
        QVERIFY2(run.startScreen(), qPrintable(run.error()));
        QVERIFY2(waitFor([&] { return screenSubscribed(run); }, 60000),
                 qPrintable(QStringLiteral("the screen did not subscribe:\n") + run.screenLog().right(4000)));
        QVERIFY(run.control(QStringLiteral("resume")));
        QVERIFY2(waitFor([&] { return run.applied().size() >= 3; }, 30000), "no context was applied");
        // Up to the step where the guest names her phone and her loyalty card is read.
        QVERIFY2(waitFor([&] { return run.screenLog().contains(QStringLiteral("\"surname\"")); }, 60000),
                 "no context with the loyalty client was received");

        // Undecodable messages: each is logged and reported.
        TestBroker::publish(run.screenQueue(), "{not json");
        TestBroker::publish(run.screenQueue(), R"({"method":"create_task","data":{"terminal_id":42}})");

        // A failing backend: the rebuild after the broker drops the link meets answers of 500.
        QVERIFY(run.control(QStringLiteral("fail-backend?seconds=10")));
        TestBroker::closeAllConnections();
        QVERIFY2(waitFor([&] { return sentry.envelopes().size() >= 3; }, 30000),
                 qPrintable(QStringLiteral("error reports: %1\n").arg(sentry.envelopes().size())
                            + run.screenLog().right(4000)));

        // A crash, and the next start sends its report.
        QVERIFY(run.signalScreen(SIGSEGV));
        QVERIFY2(waitFor([&] { return run.screenEnded(); }, 15000), "the screen did not end on SIGSEGV");
        QVERIFY2(run.screenCrashed(), "no crash report was written");
        const QString crashReport = readFile(run.dataPath(QStringLiteral("crash_report.txt")));
        const qsizetype reportsBefore = sentry.envelopes().size();
        const QString firstLog = run.screenLog();
        QVERIFY2(run.startScreen(), qPrintable(run.error()));
        QVERIFY2(waitFor(
                     [&] {
                         for (qsizetype i = reportsBefore; i < sentry.envelopes().size(); ++i) {
                             if (JsonText::dump(sentry.envelopes().at(i).event).contains(QStringLiteral("SIGSEGV"))) {
                                 return true;
                             }
                         }
                         return false;
                     },
                     60000),
                 qPrintable(QStringLiteral("the crash was not reported:\n") + run.screenLog().right(4000)));
        QVERIFY2(waitFor([&] { return screenSubscribed(run); }, 60000), "the screen did not link again");
        // A clean end ships what the log sender still holds.
        QVERIFY(run.signalScreen(SIGTERM));
        QVERIFY2(waitFor([&] { return run.screenEnded(); }, 15000), "the screen did not end on SIGTERM");
        QVERIFY2(!loki.acceptedLines().isEmpty(), "no log line was shipped");

        // Every output of the run.
        QList<Output> outputs{
            {QStringLiteral("standard error (first run)"), firstLog},
            {QStringLiteral("standard error (second run)"), run.screenLog()},
            // Written only while file logging is switched on; the same lines as standard error.
            {QStringLiteral("log file"), readFile(run.dataPath(QStringLiteral("documents/app_logs.txt")))},
            {QStringLiteral("crash report"), crashReport},
        };
        for (const LokiPush &push : loki.pushes()) {
            outputs.append({QStringLiteral("log server push"), QString::fromUtf8(push.request.body)});
        }
        for (const SentryEnvelope &envelope : sentry.envelopes()) {
            outputs.append({QStringLiteral("error report"), QString::fromUtf8(envelope.request.body)});
        }
        QVERIFY(!crashReport.isEmpty());

        // Everything the screen wrote is its user's only: folders 0700, files 0600.
        const auto mode = [](const QString &path) {
            struct stat info {};
            return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
        };
        const QString dataDir = run.dataPath(QString());
        QCOMPARE(mode(dataDir), 0700);
        QDirIterator written(dataDir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        int files = 0;
        while (written.hasNext()) {
            const QString path = written.next();
            const int expected = written.fileInfo().isDir() ? 0700 : 0600;
            QVERIFY2(mode(path) == expected, qPrintable(QStringLiteral("%1 is %2").arg(path).arg(mode(path), 0, 8)));
            files += written.fileInfo().isDir() ? 0 : 1;
        }
        QVERIFY(files > 0);
        QVERIFY(firstLog.contains(QStringLiteral("Secrets are kept in: settings file")));

        const QStringList secrets = QStringList{run.servicePassword(), kBrokerPassword, kLokiPassword,
                                                FakeSentry::kPublicKey, kDebugConfigSecret, kFigmaToken,
                                                kDefaultSettingsPin, kSimulatorPin}
                                    + kGuestData;
        // The simulator's tokens: a prefix and 64 hexadecimal digits.
        const QRegularExpression token(QStringLiteral("sim-(access|refresh)-[0-9a-f]{8}"));
        for (const Output &output : outputs) {
            for (const QString &secret : secrets) {
                const QString found = findSecret(output.text, secret);
                QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("a secret in the %1: …%2…").arg(output.name, found)));
            }
            const auto match = token.match(output.text);
            QVERIFY2(!match.hasMatch(),
                     qPrintable(QStringLiteral("a token in the %1: …%2…")
                                    .arg(output.name, output.text.mid(qMax(0, int(match.capturedStart()) - 120), 240))));
        }
    }
};

GS_TEST_MAIN(TestSecretScan)
#include "test_secret_scan.moc"
