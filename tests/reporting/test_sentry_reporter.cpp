#include "fake_sentry.h"
#include "support/reporting/stack_trace.h"
#include "support/di/service_registry.h"
#include "support/reporting/error_reports.h"
#include "support/reporting/sentry_dsn.h"
#include "support/reporting/navigation_breadcrumbs.h"
#include "support/reporting/sentry_error_reporter.h"
#include "support/tools/navigator_route.h"
#include "support/tools/tools_navigator.h"
#include "test_support.h"
#include "test_main.h"

#include <QTcpServer>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <stdexcept>

using namespace std::chrono_literals;

namespace {

// Where a report is made from: its frame must show in the stack trace.
[[gnu::noinline]] void failAndReport()
{
    try {
        throw std::runtime_error("the asset list is not an object");
    } catch (const std::exception &error) {
        ErrorReports::captureException(error);
    }
}

std::shared_ptr<SentryErrorReporter> registeredReporter()
{
    auto reporter = std::make_shared<SentryErrorReporter>();
    ServiceRegistry::instance().registerSingleton<ErrorReporter>(std::static_pointer_cast<ErrorReporter>(reporter));
    return reporter;
}

SentryOptions optionsFor(const QString &dsn)
{
    SentryOptions options;
    options.dsn = dsn;
    options.release = QStringLiteral("guest-screen@1.2.3");
    return options;
}

FailedRequestReport sampleFailedRequest()
{
    FailedRequestReport report;
    report.exceptionText = QStringLiteral("Failed PUT http://127.0.0.1:1/api/v1/terminals/t-1/components/guest-screen-app/connect?x=1,  status code: 422");
    report.mechanismType = QStringLiteral("HttpClientIntegration");
    report.mechanismDescription = QStringLiteral("The server answered with status code 422");
    report.request.url = QStringLiteral("http://127.0.0.1:1/api/v1/terminals/t-1/components/guest-screen-app/connect");
    report.request.query = QStringLiteral("x=1");
    report.request.method = QStringLiteral("PUT");
    report.request.headers = {{QStringLiteral("Authorization"), QStringLiteral("***")},
                              {QStringLiteral("Content-Type"), QStringLiteral("application/json")}};
    report.request.body = QStringLiteral(R"({"attributes":[]})");
    report.response.statusCode = 422;
    report.response.body = QStringLiteral(R"({"detail":"unknown terminal","code":"TERMINAL_NOT_FOUND"})");
    report.response.bodySize = 57;
    report.transaction = QStringLiteral("/api/v1/terminals/t-1/components/guest-screen-app/connect");
    report.tags = {{QStringLiteral("error_message"), QStringLiteral("unknown terminal")},
                   {QStringLiteral("error_code"), QStringLiteral("TERMINAL_NOT_FOUND")},
                   {QStringLiteral("status_code"), QStringLiteral("422")}};
    return report;
}

QString str(const Json &value)
{
    return JsonText::toQString(value.get<std::string>());
}

} // namespace

class TestSentryReporter : public QObject {
    Q_OBJECT

private slots:
    void dsn_data()
    {
        QTest::addColumn<QString>("dsn");
        QTest::addColumn<QString>("envelopeUrl");
        QTest::addColumn<QString>("auth");
        QTest::newRow("hosted") << "https://abc123@o1.ingest.sentry.io/4505"
                                << "https://o1.ingest.sentry.io/api/4505/envelope/"
                                << "Sentry sentry_version=7, sentry_client=c/1, sentry_key=abc123";
        QTest::newRow("own server with port and path") << "http://k@sentry.local:9000/sub/dir/7"
                                                       << "http://sentry.local:9000/sub/dir/api/7/envelope/"
                                                       << "Sentry sentry_version=7, sentry_client=c/1, sentry_key=k";
        QTest::newRow("legacy secret key") << "https://pub:sec@sentry.local/3" << "https://sentry.local/api/3/envelope/"
                                           << "Sentry sentry_version=7, sentry_client=c/1, sentry_key=pub, sentry_secret=sec";
        QTest::newRow("trailing slash") << "https://k@sentry.local/3/" << "https://sentry.local/api/3/envelope/"
                                        << "Sentry sentry_version=7, sentry_client=c/1, sentry_key=k";
    }

    void dsn()
    {
        QFETCH(QString, dsn);
        const auto parsed = SentryDsn::parse(dsn);
        QVERIFY(parsed.has_value());
        QTEST(parsed->envelopeUrl().toString(), "envelopeUrl");
        QTEST(QString::fromUtf8(parsed->authHeader(QStringLiteral("c/1"))), "auth");
    }

    void unreadableDsn_data()
    {
        QTest::addColumn<QString>("dsn");
        QTest::addColumn<QString>("problem");
        QTest::newRow("no key") << "https://sentry.local/3" << "no public key";
        QTest::newRow("no project") << "https://k@sentry.local/" << "no project id";
        QTest::newRow("other scheme") << "ftp://k@sentry.local/3" << "the scheme is not http or https";
        QTest::newRow("not a URL") << "k@@::/3 x" << "";
    }

    void unreadableDsn()
    {
        QFETCH(QString, dsn);
        QFETCH(QString, problem);
        QString why;
        QVERIFY(!SentryDsn::parse(dsn, &why).has_value());
        if (!problem.isEmpty()) {
            QCOMPARE(why, problem);
        }
        QVERIFY(!why.isEmpty());
    }

    void exceptionEnvelope()
    {
        TestEnvironment env;
        FakeSentry sentry;
        auto reporter = registeredReporter();
        reporter->start(optionsFor(sentry.dsn()));
        failAndReport();
        QTRY_COMPARE(sentry.envelopes().size(), 1);

        const SentryEnvelope &envelope = sentry.envelopes().first();
        QCOMPARE(envelope.request.header("Content-Type"), QByteArray("application/x-sentry-envelope"));
        const QByteArray auth = envelope.request.header("X-Sentry-Auth");
        QVERIFY(auth.startsWith("Sentry sentry_version=7, sentry_client=guest-screen.native/"));
        QVERIFY(auth.endsWith("sentry_key=" + FakeSentry::kPublicKey.toUtf8()));
        QCOMPARE(envelope.itemHeader.at("type"), Json("event"));
        QCOMPARE(envelope.itemHeader.at("length").get<qsizetype>(), envelope.payloadSize);
        QCOMPARE(envelope.header.at("event_id"), envelope.event.at("event_id"));
        QVERIFY(envelope.header.contains("sent_at"));
        QVERIFY(!envelope.header.contains("dsn"));

        const Json &event = envelope.event;
        QCOMPARE(str(event.at("event_id")).size(), 32);
        QCOMPARE(str(event.at("timestamp")), QStringLiteral("2025-03-14T09:00:00.000Z"));
        QCOMPARE(event.at("level"), Json("error"));
        QCOMPARE(event.at("platform"), Json("native"));
        QCOMPARE(event.at("release"), Json("guest-screen@1.2.3"));
        QCOMPARE(event.at("environment"), Json("production"));
        QCOMPARE(event.at("sdk").at("name"), Json("guest-screen.native"));
        QVERIFY(event.at("contexts").contains("os"));
        QVERIFY(event.at("contexts").contains("app"));

        const Json &exception = event.at("exception").at("values").at(0);
        QCOMPARE(exception.at("type"), Json("std::runtime_error"));
        QCOMPARE(exception.at("value"), Json("the asset list is not an object"));
        QCOMPARE(exception.at("mechanism"), JsonText::parse(QByteArray(R"({"type":"generic","handled":true})")));
        // Outermost frame first: the last frame is where the error was caught.
        const Json &frames = exception.at("stacktrace").at("frames");
        QVERIFY(frames.size() > 2);
        const Json &innermost = frames.back();
        QVERIFY2(str(innermost.at("function")).contains("failAndReport"), innermost.dump().c_str());
        QVERIFY(str(innermost.at("filename")).endsWith("test_sentry_reporter.cpp"));
        QVERIFY(innermost.at("lineno").get<int>() > 0);
        QVERIFY(innermost.at("in_app").get<bool>());
        QVERIFY(str(innermost.at("instruction_addr")).startsWith("0x"));
    }

    // The catch site records addresses only; the frames are named on the symbolizer's worker,
    // and an exception keeps its place in the queue while that runs.
    void framesAreNamedOffTheCatchingThreadInOrder()
    {
        TestEnvironment env;
        FakeSentry sentry;
        auto reporter = registeredReporter();
        reporter->start(optionsFor(sentry.dsn()));
        const QList<StackFrame> atCatchSite = StackTrace::current();
        QVERIFY(!atCatchSite.isEmpty());
        QVERIFY(std::all_of(atCatchSite.begin(), atCatchSite.end(),
                            [](const StackFrame &frame) { return frame.function.isEmpty() && frame.address != 0; }));

        failAndReport();
        reporter->captureFailedRequest(sampleFailedRequest());
        QTRY_COMPARE(sentry.envelopes().size(), 2);
        const Json &first = sentry.envelopes().at(0).event.at("exception").at("values").at(0);
        QCOMPARE(first.at("type"), Json("std::runtime_error"));
        QVERIFY(str(first.at("stacktrace").at("frames").back().at("function")).contains("failAndReport"));
        QCOMPARE(sentry.envelopes().at(1).event.at("exception").at("values").at(0).at("type"), Json("HttpError"));
    }

    void failedRequestEnvelope()
    {
        TestEnvironment env;
        FakeSentry sentry;
        auto reporter = registeredReporter();
        reporter->start(optionsFor(sentry.dsn()));
        reporter->addBreadcrumb(HttpBreadcrumb{QStringLiteral("POST"), sampleFailedRequest().request.url.section('/', 0, 2) + QStringLiteral("/token"), 200, {}});
        env.clock().advance(1500ms);
        reporter->addBreadcrumb(HttpBreadcrumb{QStringLiteral("PUT"), QStringLiteral("http://t/connect"), 422, QStringLiteral("badResponse")});
        reporter->captureFailedRequest(sampleFailedRequest());
        QTRY_COMPARE(sentry.envelopes().size(), 1);

        const Json &event = sentry.envelopes().first().event;
        const Json &exception = event.at("exception").at("values").at(0);
        QCOMPARE(str(exception.at("value")), sampleFailedRequest().exceptionText);
        QCOMPARE(exception.at("mechanism"),
                 JsonText::parse(QByteArray(R"({"type":"HttpClientIntegration","description":"The server answered with status code 422","handled":true})")));
        const FailedRequestReport sample = sampleFailedRequest();
        Json request = Json::object();
        request["url"] = sample.request.url.toStdString();
        request["method"] = "PUT";
        request["query_string"] = "x=1";
        request["headers"] = Json{{"Authorization", "***"}, {"Content-Type", "application/json"}};
        request["data"] = sample.request.body->toStdString();
        QCOMPARE(event.at("request"), request);
        Json response = Json::object();
        response["type"] = "response";
        response["status_code"] = 422;
        response["data"] = sample.response.body->toStdString();
        response["body_size"] = 57;
        QCOMPARE(event.at("contexts").at("response"), response);
        QCOMPARE(event.at("transaction"), Json(sample.transaction.toStdString()));
        Json tags = Json::object();
        tags["error_message"] = "unknown terminal";
        tags["error_code"] = "TERMINAL_NOT_FOUND";
        tags["status_code"] = "422";
        QCOMPARE(event.at("tags"), tags);
        const Json &crumbs = event.at("breadcrumbs").at("values");
        QCOMPARE(crumbs.size(), std::size_t(2));
        Json first = Json::object();
        first["timestamp"] = "2025-03-14T09:00:00.000Z";
        first["type"] = "http";
        first["category"] = "http";
        first["level"] = "info";
        first["data"] = Json{{"url", sample.request.url.section('/', 0, 2).toStdString() + "/token"}, {"method", "POST"}, {"status_code", 200}};
        QCOMPARE(crumbs.at(0), first);
        QCOMPARE(crumbs.at(1).at("timestamp"), Json("2025-03-14T09:00:01.500Z"));
        QCOMPARE(crumbs.at(1).at("level"), Json("error"));
        QCOMPARE(crumbs.at(1).at("data").at("reason"), Json("badResponse"));
    }

    // A report without a body or size leaves those fields out.
    void failedRequestWithoutBodies()
    {
        TestEnvironment env;
        FakeSentry sentry;
        auto reporter = registeredReporter();
        reporter->start(optionsFor(sentry.dsn()));
        FailedRequestReport report = sampleFailedRequest();
        report.request.body.reset();
        report.response.body.reset();
        report.response.bodySize.reset();
        report.tags = {{QStringLiteral("status_code"), QStringLiteral("422")}};
        reporter->captureFailedRequest(report);
        QTRY_COMPARE(sentry.envelopes().size(), 1);
        const Json &event = sentry.envelopes().first().event;
        QVERIFY(!event.at("request").contains("data"));
        QCOMPARE(event.at("contexts").at("response"), JsonText::parse(QByteArray(R"({"type":"response","status_code":422})")));
        QCOMPARE(event.at("tags"), JsonText::parse(QByteArray(R"({"status_code":"422"})")));
        QVERIFY(!event.contains("breadcrumbs"));
    }

    // Reports made before start-up starts the reporter go out once it starts, in order.
    void reportsBeforeStartAreSentAfterIt()
    {
        TestEnvironment env;
        FakeSentry sentry;
        auto reporter = registeredReporter();
        ErrorReports::captureError(QStringLiteral("E1"), QStringLiteral("first"), ErrorReports::Trace::None);
        reporter->captureFailedRequest(sampleFailedRequest());
        ErrorReports::captureError(QStringLiteral("E3"), QStringLiteral("third"), ErrorReports::Trace::None);
        // Held: nothing is being sent and nothing waits on the clock to send them.
        QVERIFY(!reporter->isStarted());
        QCOMPARE(reporter->queuedCount(), 3);
        QVERIFY(!reporter->isSending());
        QCOMPARE(env.clock().pendingTimers(), 0);
        QCOMPARE(sentry.requests().size(), 0);

        reporter->start(optionsFor(sentry.dsn()));
        QTRY_COMPARE(sentry.envelopes().size(), 3);
        const QList<Json> events = sentry.events();
        QCOMPARE(events[0].at("exception").at("values").at(0).at("value"), Json("first"));
        QVERIFY(events[1].contains("request"));
        QCOMPARE(events[2].at("exception").at("values").at(0).at("value"), Json("third"));
        QVERIFY(!events[0].at("exception").at("values").at(0).contains("stacktrace"));
        QTRY_COMPARE(reporter->queuedCount(), 0);
    }

    void offWithoutDsn_data()
    {
        QTest::addColumn<QString>("dsn");
        QTest::addColumn<QString>("line");
        QTest::newRow("empty") << "" << "Error reporting is off: sentry_dsn is not configured";
        QTest::newRow("blank") << "  " << "Error reporting is off: sentry_dsn is not configured";
        QTest::newRow("unreadable") << "https://sentry.local/secret-project-7" << "Error reporting is off: sentry_dsn cannot be read [no public key]";
    }

    // Reporting off: one line says so, and each report is written to the log instead.
    void offWithoutDsn()
    {
        QFETCH(QString, dsn);
        QFETCH(QString, line);
        TestEnvironment env;
        auto reporter = registeredReporter();
        ErrorReports::captureError(QStringLiteral("HttpError"), QStringLiteral("before start"), ErrorReports::Trace::None);
        reporter->start(optionsFor(dsn));
        ErrorReports::captureError(QStringLiteral("HttpError"), QStringLiteral("after start"), ErrorReports::Trace::None);
        reporter->captureFailedRequest(sampleFailedRequest());

        QVERIFY(!reporter->isEnabled());
        QCOMPARE(env.log().matching(line).size(), 1);
        QVERIFY(env.log().contains("exception[HttpError] [before start]"));
        QVERIFY(env.log().contains("exception[HttpError] [after start]"));
        QVERIFY(env.log().contains("event[Failed PUT"));
        QCOMPARE(reporter->queuedCount(), 0);
        if (!dsn.trimmed().isEmpty()) {
            QVERIFY(!env.log().all().contains(dsn));
            QVERIFY(!env.log().all().contains("secret-project-7"));
        }
    }

    // The server failing an event: one log line without the address or key, and the next event
    // still goes out.
    void failedSendIsLoggedAndTheQueueGoesOn()
    {
        TestEnvironment env;
        FakeSentry sentry;
        auto reporter = registeredReporter();
        reporter->start(optionsFor(sentry.dsn()));
        sentry.pushReply(FakeReply::json(500, R"({"detail":"internal"})"));
        ErrorReports::captureError(QStringLiteral("E1"), QStringLiteral("lost"), ErrorReports::Trace::None);
        ErrorReports::captureError(QStringLiteral("E2"), QStringLiteral("sent"), ErrorReports::Trace::None);
        QTRY_COMPARE(sentry.envelopes().size(), 1);
        QCOMPARE(sentry.requests().size(), 2);
        QCOMPARE(sentry.events().first().at("exception").at("values").at(0).at("value"), Json("sent"));
        QCOMPARE(env.log().matching("[SentryErrorReporter.post] Error report not sent [status 500]").size(), 1);
        QVERIFY(!env.log().all().contains(FakeSentry::kPublicKey));
        QVERIFY(!env.log().all().contains(sentry.dsn()));
    }

    void unreachableServerIsLoggedWithoutTheAddress()
    {
        TestEnvironment env;
        auto reporter = registeredReporter();
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost, 0);
        const quint16 port = closed.serverPort();
        closed.close();
        const QString dsn = QStringLiteral("http://%1@127.0.0.1:%2/42").arg(FakeSentry::kPublicKey).arg(port);
        reporter->start(optionsFor(dsn));
        ErrorReports::captureError(QStringLiteral("E1"), QStringLiteral("nowhere"), ErrorReports::Trace::None);
        QTRY_VERIFY(env.log().contains("Error report not sent [connectionError]"));
        QVERIFY(!env.log().all().contains(FakeSentry::kPublicKey));
    }

    void reportsFromAnotherThreadArriveOnTheOwnerThread()
    {
        TestEnvironment env;
        FakeSentry sentry;
        auto reporter = registeredReporter();
        reporter->start(optionsFor(sentry.dsn()));
        QThread *worker = QThread::create([reporter] {
            reporter->captureException(ReportedException{QStringLiteral("AmqpError"), QStringLiteral("from the worker"), {}});
        });
        worker->start();
        worker->wait();
        delete worker;
        QTRY_COMPARE(sentry.envelopes().size(), 1);
        QCOMPARE(sentry.events().first().at("exception").at("values").at(0).at("type"), Json("AmqpError"));
    }

    void breadcrumbsKeepTheLastHundred()
    {
        TestEnvironment env;
        FakeSentry sentry;
        auto reporter = registeredReporter();
        reporter->start(optionsFor(sentry.dsn()));
        for (int i = 0; i < 130; ++i) {
            reporter->addBreadcrumb(HttpBreadcrumb{QStringLiteral("GET"), QStringLiteral("http://h/%1").arg(i), 200, {}});
        }
        ErrorReports::captureError(QStringLiteral("E"), QStringLiteral("x"), ErrorReports::Trace::None);
        QTRY_COMPARE(sentry.envelopes().size(), 1);
        const Json crumbs = sentry.events().first().at("breadcrumbs").at("values");
        QCOMPARE(crumbs.size(), std::size_t(100));
        QCOMPARE(crumbs.front().at("data").at("url"), Json("http://h/30"));
        QCOMPARE(crumbs.back().at("data").at("url"), Json("http://h/129"));
    }

    // Pages coming and going on the navigator travel with later reports; dialogs do not.
    void pageChangesAreNavigationBreadcrumbs()
    {
        TestEnvironment env;
        FakeSentry sentry;
        auto reporter = registeredReporter();
        reporter->start(optionsFor(sentry.dsn()));
        ToolsNavigator navigator;
        new NavigationBreadcrumbs(&navigator, reporter);

        auto page = navigator.push(QUrl(QStringLiteral("qrc:/test/ScreenDebug.qml")), QStringLiteral("ScreenDebug"));
        NavigatorRoute::Settings dialogSettings;
        dialogSettings.name = QStringLiteral("WidgetAlert");
        dialogSettings.kind = NavigatorRoute::Kind::Dialog;
        auto dialog = navigator.push(new NavigatorRoute(dialogSettings));
        navigator.pop();
        navigator.pop();
        ErrorReports::captureError(QStringLiteral("E"), QStringLiteral("x"), ErrorReports::Trace::None);
        QTRY_COMPARE(sentry.envelopes().size(), 1);

        const Json crumbs = sentry.events().first().at("breadcrumbs").at("values");
        QCOMPARE(crumbs.size(), std::size_t(2));
        Json in = Json::object();
        in["timestamp"] = "2025-03-14T09:00:00.000Z";
        in["type"] = "navigation";
        in["category"] = "navigation";
        in["level"] = "info";
        in["data"] = Json{{"from", "/"}, {"to", "ScreenDebug"}};
        QCOMPARE(crumbs.at(0), in);
        QCOMPARE(crumbs.at(1).at("data"), (Json{{"from", "ScreenDebug"}, {"to", "/"}}));
    }
};

GS_TEST_MAIN(TestSentryReporter)
#include "test_sentry_reporter.moc"
