/*
 * Runs a series of backend calls against fake servers, lets the error reporter and the log sender
 * ship what they gathered to a fake Sentry and a fake Loki, and searches what those two servers
 * recorded for a list of secrets. The order matters: the calls first, then the wait for the
 * reporter, then the log push, which carries the lines written by the steps before it. Before the
 * search the test checks that the masked forms did arrive, so an empty shipment cannot pass.
 */
#include "core/api/request.h"
#include "core/api/terminals_rest_client.h"
#include "core/services/log_sender_output.h"
#include "core/services/service_app_context.h"
#include "core/services/service_auth.h"
#include "core/services/service_log_sender.h"
#include "configs/config.h"
#include "backend_world.h"
#include "fake_loki.h"
#include "fake_sentry.h"
#include "support/di/service_registry.h"
#include "support/events/tools_event_bus.h"
#include "support/logger/logger.h"
#include "support/reporting/error_reports.h"
#include "support/reporting/sentry_error_reporter.h"
#include "test_support.h"
#include "test_main.h"

#include <QtTest>

namespace {

// The user name is not searched for by itself, just its Base64 pair with the password, which is
// the form HTTP Basic authentication sends.
const QString kLokiUser = QStringLiteral("gs-shipper-7");
const QString kLokiPassword = QStringLiteral("Kd93hQx2Lm7Vt4Z");

// The request as text, without the one header that carries the receiving server's own
// credential.
QString shippedText(const RecordedRequest &request, const QByteArray &ownCredentialHeader)
{
    // Path and query are part of the text, so a secret placed in a URL is found as well as one in
    // a body.
    QString text = QString::fromUtf8(request.method + ' ' + request.path.toUtf8() + '?' + request.query.toUtf8()) + '\n';
    for (const auto &[name, value] : request.headers) {
        // HTTP header names are case-insensitive. An exact comparison could miss another spelling,
        // keep the server's own credential in the text and fail the search.
        if (name.compare(ownCredentialHeader, Qt::CaseInsensitive) != 0) {
            text += QString::fromUtf8(name + ": " + value) + '\n';
        }
    }
    return text + QString::fromUtf8(request.body);
}

} // namespace

class TestShippedSecrets : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("GUEST_SCREEN_KEYCHAIN", "off"); }

    // A working day's backend calls with every secret they carry, their failures reported to
    // Sentry and the whole log pushed to Loki: neither server receives a secret.
    void nothingShippedCarriesASecret()
    {
        TestEnvironment env;
        // Both fakes come before the world, because its settings need their addresses.
        FakeLoki loki;
        FakeSentry sentry;
        BackendWorld world({{"loki_base_url", loki.baseUrl()},
                            {"loki_user", kLokiUser},
                            {"loki_password", kLokiPassword},
                            {"sentry_dsn", sentry.dsn()}});
        // The world is the program's wiring; the reporter and the log are this test's edges.
        auto &registry = ServiceRegistry::instance();
        auto reporter = std::make_shared<SentryErrorReporter>();
        // Registered under the interface type, while the local pointer keeps the concrete class
        // for start() and isSending().
        registry.registerSingleton<ErrorReporter>(std::static_pointer_cast<ErrorReporter>(reporter));
        auto sender = std::make_shared<ServiceLogSender>(registry.get<Config>(), registry.get<ServiceAppContext>(),
                                                         [] { return QStringLiteral("guest-terminal-1"); });
        // The same lines go to the test's log and to the sender that pushes them to Loki.
        std::vector<std::shared_ptr<LogOutput>> outputs{std::make_shared<ForwardingOutput>(env.log()),
                                                         std::make_shared<LogSenderOutput>(sender)};
        // The logger already registered has to go first, so that the one with both outputs takes
        // its place before the services below are resolved.
        registry.unregister<Logger>();
        registry.registerLazySingleton<Logger>(
            [outputs] { return std::make_shared<Logger>(LogFilterAll{}, SupportPrinter{}, outputs); });

        SentryOptions options;
        options.dsn = world.settings.value("sentry_dsn");
        options.release = QStringLiteral("guest-screen@test");
        reporter->start(options);

        auto auth = di::get<ServiceAuth>();
        QVERIFY(QCoro::waitFor(auth->getNewToken(false)).isSuccess());
        ConnectData connect;
        connect.attributes = {Attribute{"Device.os", "windows"}};
        Request<ConnectResponse> connecting([connect] {
            return di::get<TerminalsRestClient>()->sendConnect("guest-screen-app", connect, "gs-terminal-1");
        });
        QVERIFY(!QCoro::waitFor(connecting.send()).isError);
        // An expired token renewed on the way.
        world.terminals.setAcceptedToken([&world] { return world.token.issued() >= 2 ? world.token.currentToken() : QString("x"); });
        Request<TaskResponse> subscribing([] { return di::get<TerminalsRestClient>()->sendTask("plugin", TaskData(), "pos-1", true); });
        QVERIFY(!QCoro::waitFor(subscribing.send()).isError);
        // Failing calls: a refused token request carrying the password, a backend error on a
        // request carrying the bearer token, and a caught exception.
        world.token.pushReply(FakeReply::json(400, R"({"error":"invalid_request","detail":"bad grant"})"));
        QVERIFY(!QCoro::waitFor(auth->getNewToken(false)).isSuccess());
        world.terminals.pushReply(FakeReply::json(500, R"({"detail":"down","code":"E500"})"));
        Request<ConnectResponse> failing([connect] {
            return di::get<TerminalsRestClient>()->sendConnect("guest-screen-app", connect, "gs-terminal-1");
        });
        QVERIFY(QCoro::waitFor(failing.send()).isError);
        ErrorReports::captureException(std::runtime_error("decode failed"));

        // One envelope for each of the three failures above: the refused token request, the 500
        // reply and the exception. They are sent asynchronously, hence the polling.
        QTRY_VERIFY(sentry.envelopes().size() >= 3);
        QTRY_VERIFY(!reporter->isSending());
        waitTask(sender->sendLogs());
        QCOMPARE(loki.pushes().size(), 1);
        QVERIFY(loki.pushes().first().accepted);

        // What went out is what was asked for: the failed requests with their masked data and
        // the whole log.
        const QStringList shippedLines = loki.acceptedLines();
        QVERIFY(shippedLines.size() > 10);
        QVERIFY(!shippedLines.filter("Authorization: ***").isEmpty());
        QVERIFY(!shippedLines.filter(R"("password":"***")").isEmpty());
        QVERIFY(!shippedLines.filter(R"("settings_pin":"***")").isEmpty());
        int requestEvents = 0;
        for (const Json &event : sentry.events()) {
            if (event.contains("request")) {
                ++requestEvents;
            }
        }
        // The two failed calls carry request data; the captured exception belongs to no request.
        QVERIFY(requestEvents >= 2);

        QString shipped;
        for (const RecordedRequest &request : loki.requests()) {
            shipped += shippedText(request, "Authorization") + '\n';
        }
        for (const RecordedRequest &request : sentry.requests()) {
            shipped += shippedText(request, "X-Sentry-Auth") + '\n';
        }
        // The password is listed plain and percent-encoded, since a form body carries the second
        // spelling. The four digits keep their quotes because bare digits could turn up by chance
        // in a timestamp or an id.
        const QStringList secrets{
            BackendWorld::kPassword,
            QString::fromUtf8(QUrl::toPercentEncoding(BackendWorld::kPassword)),
            QStringLiteral("access-1"),
            QStringLiteral("access-2"),
            QStringLiteral("refresh-1"),
            QStringLiteral("refresh-2"),
            QStringLiteral("rabbit-secret-pw"),
            QStringLiteral("\"9361\""),
            kLokiPassword,
            QString::fromLatin1((kLokiUser + ':' + kLokiPassword).toUtf8().toBase64()),
            FakeSentry::kPublicKey,
            sentry.dsn(),
        };
        for (const QString &secret : secrets) {
            QVERIFY2(!shipped.contains(secret), qPrintable(secret));
        }
    }
};

GS_TEST_MAIN(TestShippedSecrets)
#include "test_shipped_secrets.moc"
