/*
 * Tests the HTTP client and the parts around it: the builder, the interceptor chain, log texts,
 * the rule for plain http, time-outs, the slow-request simulation and the wait for a reply. Most
 * requests go to small servers that run in the test process on loopback, so both ends depend on
 * the same event loop. Time-outs and delays run on the clock of TestEnvironment, which a test
 * advances by hand, and log lines are read back from its log. waitCaptured() gives a fetch's value
 * or error as data, so that failures can be compared too.
 */
#include "backend_world.h"
#include "support/di/service_registry.h"
#include "support/rest/compact_log_interceptor.h"
#include "support/rest/http_client_builder.h"
#include "support/rest/http_log_text.h"
#include "support/rest/insecure_http.h"
#include "support/rest/reply_finished.h"
#include "support/rest/slow_request_simulation.h"
#include "support/async/completion.h"
#include "test_support.h"
#include "test_main.h"

#include <QCoro/QCoroTask>
#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

#include <stdexcept>

namespace {

using namespace std::chrono_literals;

// Answers every request with `next`.
class EchoServer : public FakeHttpServer {
public:
    // Stays in force for all later requests until a test sets another reply, so it has to be set
    // before the fetch it is meant for.
    FakeReply next = FakeReply::json(200, R"({"ok":true})");

protected:
    FakeReply answer(const RecordedRequest &) override { return next; }
};

// Accepts connections, reads what comes and never answers, or answers only `start` of it.
class SilentServer : public QTcpServer {
public:
    explicit SilentServer(QByteArray start = {})
    {
        // Port 0 lets the system choose a free port; the tests build their URL from serverPort().
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this, start] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket, start] {
                    received += socket->readAll();
                    // A request can arrive in several pieces, so the bytes are gathered until the
                    // blank line that ends the headers. The flag keeps a later piece from sending
                    // the start of the answer again.
                    if (!start.isEmpty() && received.contains("\r\n\r\n") && !answered) {
                        answered = true;
                        socket->write(start);
                    }
                });
            }
        });
    }
    bool answered = false;
    QByteArray received;
};

// Writes down every call it sees; optionally resolves errors or fails requests.
class RecordingInterceptor : public HttpInterceptor {
public:
    // The list belongs to the test and must outlive the interceptor. Several interceptors can
    // write to one list, which is how the tests see their order relative to each other.
    RecordingInterceptor(QString name, QStringList *calls) : m_name(std::move(name)), m_calls(calls) {}

    bool resolveErrors = false;
    bool failRequests = false;

    QCoro::Task<HttpRequestOptions> onRequest(HttpRequestOptions options) override
    {
        m_calls->append(m_name + ".onRequest");
        if (failRequests) {
            // Thrown inside a coroutine, this reaches the client when it awaits the task, not when
            // it calls onRequest(). The line break in the text is there for the test of the
            // compact log, which has to keep an entry on one line.
            throw std::runtime_error("refused\nby interceptor");
        }
        co_return options;
    }
    QCoro::Task<HttpResponse> onResponse(HttpResponse response) override
    {
        m_calls->append(m_name + ".onResponse");
        co_return response;
    }
    QCoro::Task<HttpResult> onError(HttpError error) override
    {
        m_calls->append(m_name + ".onError");
        // An error without a response, such as a refused request, has nothing to build a
        // replacement from and is passed on. The replacement is a copy, so it keeps the status and
        // headers of the failed response and differs in its body alone.
        if (resolveErrors && error.response()) {
            HttpResponse replacement = *error.response();
            replacement.body = R"({"resolved":true})";
            co_return HttpResult(replacement);
        }
        co_return HttpResult(std::move(error));
    }

private:
    QString m_name;
    QStringList *m_calls;
};

// Sets one header on every request.
class HeaderInterceptor : public HttpInterceptor {
public:
    HeaderInterceptor(QByteArray name, QByteArray value) : m_name(std::move(name)), m_value(std::move(value)) {}

    QCoro::Task<HttpRequestOptions> onRequest(HttpRequestOptions options) override
    {
        options.setHeader(m_name, m_value);
        co_return options;
    }

private:
    QByteArray m_name;
    QByteArray m_value;
};

// A reply whose `finished` the test emits, as often as it likes.
class HandFinishedReply : public QNetworkReply {
public:
    // Emits directly, so whoever waits on the signal can run before this returns. The reply also
    // stays marked as finished, which the last part of its test relies on.
    void finish()
    {
        setFinished(true);
        emit finished();
    }
    void abort() override {}

protected:
    qint64 readData(char *, qint64) override { return -1; }
};

// Leaves the method at its default, which the expected log lines show to be GET.
HttpRequestOptions get(const QString &baseUrl, const QString &path)
{
    HttpRequestOptions options;
    options.baseUrl = baseUrl;
    options.path = path;
    return options;
}

} // namespace

// Qt Test runs the private slots as test functions. A slot whose name ends in _data fills the
// table for the slot of the same name, which then runs once per row and reads its columns with
// QFETCH.
class TestHttpClient : public QObject {
    Q_OBJECT

private slots:
    // The builder's client: 30-second time-outs; the request configuration applies before the
    // log (the log shows what configuration added), the log by its type, and what the set-up
    // adds runs last (the log does not show its header, the server gets it).
    void builderSetsThirtySecondTimeoutsAndTheChain_data()
    {
        QTest::addColumn<int>("logType");
        QTest::addColumn<QString>("requestLine");
        // An empty request line stands for "nothing may be logged". In the compact row %1 is the
        // server's base URL, which is not known until the server has its port.
        QTest::newRow("no log") << 1 << QString();
        QTest::newRow("compact log") << 2 << "[I] Request => [GET %1/probe] headers[X-Configured: yes] data[";
        QTest::newRow("detailed log") << 3 << "[I] ControllerApiBase request headers [X-Configured: yes]";
    }

    void builderSetsThirtySecondTimeoutsAndTheChain()
    {
        QFETCH(int, logType);
        QFETCH(QString, requestLine);
        TestEnvironment env;
        EchoServer server;
        // The first function receives the finished client and can add interceptors to it; the
        // second receives the options of a request. Each sets a header of its own, so the log and
        // the server show at which point of the chain it ran.
        auto client = HttpClientBuilder::instanceClient(
            [](HttpClient &built) { built.addInterceptor(std::make_shared<HeaderInterceptor>("X-Set-Up", "yes")); },
            [](HttpRequestOptions &options) { options.setHeader("X-Configured", "yes"); }, HttpLogType(logType));
        QCOMPARE(client->timeouts().connect, 30s);
        QCOMPARE(client->timeouts().send, 30s);
        QCOMPARE(client->timeouts().receive, 30s);

        QVERIFY(waitCaptured(client->fetch(get(server.baseUrl(), "/probe"))).value);
        QCOMPARE(server.requests().size(), 1);
        QCOMPARE(server.requests().first().header("X-Configured"), QByteArray("yes"));
        QCOMPARE(server.requests().first().header("X-Set-Up"), QByteArray("yes"));
        // The detailed log writes the headers on a line without the path, so looking for "/probe"
        // alone could miss output that the row without a log must not have.
        const QStringList logged = env.log().matching(QStringLiteral("/probe")) + env.log().matching(QStringLiteral("X-Configured"));
        if (requestLine.isEmpty()) {
            QVERIFY2(logged.isEmpty(), qPrintable(logged.join(QLatin1Char('\n'))));
        } else {
            // The detailed row has no place marker, and QString::arg() prints a warning when it
            // finds none to replace.
            const QString line = requestLine.contains(QLatin1String("%1")) ? requestLine.arg(server.baseUrl()) : requestLine;
            QVERIFY2(env.log().contains(line), qPrintable(env.log().all()));
        }
        QVERIFY2(!env.log().all().contains(QStringLiteral("X-Set-Up")), qPrintable(env.log().all()));
    }

    void interceptorsRunInOrder()
    {
        TestEnvironment env;
        EchoServer server;
        QStringList calls;
        auto client = std::make_shared<HttpClient>();
        auto first = std::make_shared<RecordingInterceptor>("a", &calls);
        auto second = std::make_shared<RecordingInterceptor>("b", &calls);
        client->addInterceptor(first);
        client->addInterceptor(second);

        QVERIFY(waitCaptured(client->fetch(get(server.baseUrl(), "/ok"))).value);
        // Responses pass through the interceptors in the order they were added, the same as
        // requests, and not in reverse.
        QCOMPARE(calls, QStringList({"a.onRequest", "b.onRequest", "a.onResponse", "b.onResponse"}));

        calls.clear();
        server.next = FakeReply::json(503, R"({"detail":"busy"})");
        const auto failed = waitCaptured(client->fetch(get(server.baseUrl(), "/busy")));
        // A 503 counts as a failure although the server answered: the chain goes through onError()
        // and skips onResponse(), yet the error still carries the status.
        QCOMPARE(failed.errorAs<HttpError>()->statusCode(), 503);
        QCOMPARE(calls, QStringList({"a.onRequest", "b.onRequest", "a.onError", "b.onError"}));

        // An error interceptor may end the request with a response: the later ones are skipped.
        calls.clear();
        first->resolveErrors = true;
        const auto resolved = waitCaptured(client->fetch(get(server.baseUrl(), "/busy")));
        QVERIFY(resolved.value);
        QCOMPARE(resolved.value->body, QByteArray(R"({"resolved":true})"));
        QCOMPARE(calls, QStringList({"a.onRequest", "b.onRequest", "a.onError"}));

        // An interceptor that throws fails the request before it is sent.
        calls.clear();
        first->resolveErrors = false;
        second->failRequests = true;
        // The server has recorded the earlier requests of this test; without clearing them the
        // check for an empty list at the end would fail.
        server.clearRequests();
        const auto refused = waitCaptured(client->fetch(get(server.baseUrl(), "/never")));
        const auto error = refused.errorAs<HttpError>();
        QCOMPARE(error->type(), HttpError::Type::Unknown);
        QCOMPARE(error->message(), QStringLiteral("Request interceptor failed: refused\nby interceptor"));
        // A failure in onRequest() is sent through the error chain from its start, so "b" also
        // gets to see the error that it caused itself.
        QCOMPARE(calls, QStringList({"a.onRequest", "b.onRequest", "a.onError", "b.onError"}));
        QVERIFY(server.requests().isEmpty());
    }

    void insertedInterceptorRunsFirst()
    {
        TestEnvironment env;
        EchoServer server;
        QStringList calls;
        auto client = std::make_shared<HttpClient>();
        client->addInterceptor(std::make_shared<RecordingInterceptor>("a", &calls));
        // Position 0 is ahead of "a", which was added earlier, so the first call noted must come
        // from the inserted one.
        client->insertInterceptor(0, std::make_shared<RecordingInterceptor>("first", &calls));
        QVERIFY(waitCaptured(client->fetch(get(server.baseUrl(), "/ok"))).value);
        QCOMPARE(calls.first(), QStringLiteral("first.onRequest"));
    }

    void compactLogLines()
    {
        TestEnvironment env;
        EchoServer server;
        server.next = FakeReply::json(200, R"({"access_token":"tok-123","n":1})");
        // No log type is given here, and the expected lines show that the default is the compact
        // log. The token is put both in a header and in the reply, so masking is checked on the
        // way out and on the way back.
        auto client = HttpClientBuilder::instanceClient({}, [](HttpRequestOptions &options) {
            options.setHeader("Authorization", "Bearer tok-123");
        });
        HttpRequestOptions options = get(server.baseUrl(), "/echo");
        options.method = "POST";
        options.queryParameters = {{"x", "1"}};
        options.body = HttpBody::json(Json::parse(R"({"user":"u","password":"p1","refresh_token":"r1"})"));
        QVERIFY(waitCaptured(client->fetch(options)).value);

        const QString uri = server.baseUrl() + "/echo?x=1";
        QVERIFY2(env.log().contains("[I] Request => [POST " + uri
                                    + R"(] headers[Content-Type: application/json; Authorization: ***] data[{"user":"u","password":"***","refresh_token":"***"}])"),
                 qPrintable(env.log().all()));
        // The length of 32 is that of the body as received, with the seven characters of tok-123.
        // The masked text shown after it has 28, so masking changes the log and not the response.
        QVERIFY2(env.log().contains("[I] Request <= [POST " + uri
                                    + R"(] code[200] headers[Content-Type: application/json; Content-Length: 32] data[{"access_token":"***","n":1}])"),
                 qPrintable(env.log().all()));
        QVERIFY(!env.log().all().contains("tok-123"));
        QVERIFY(!env.log().all().contains("p1"));
    }

    // Plain http:// goes only to loopback hosts, unless a lab allows it.
    void plainHttpOnlyOnLoopback_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<bool>("refused");
        QTest::newRow("https") << "https://id.example/realms" << false << false;
        QTest::newRow("http to a host") << "http://id.example/realms" << false << true;
        QTest::newRow("HTTP in capitals") << "HTTP://id.example/" << false << true;
        QTest::newRow("http to an address") << "http://192.0.2.1:8080/" << false << true;
        QTest::newRow("http to 127.0.0.1") << "http://127.0.0.1:8080/" << false << false;
        QTest::newRow("http to 127.8.9.10") << "http://127.8.9.10/" << false << false;
        QTest::newRow("http to localhost") << "http://localhost:8080/" << false << false;
        QTest::newRow("http to ::1") << "http://[::1]:8080/" << false << false;
        // This row and the next begin as a loopback URL would, so a comparison of the text's start
        // would let them through. The host has to come from the parsed URL: here it is an ordinary
        // name, and in the next row the part before "@" is a user name and the host is id.example.
        QTest::newRow("http to a name that starts as loopback") << "http://127.0.0.1.example/" << false << true;
        QTest::newRow("http, user part names loopback") << "http://127.0.0.1@id.example/" << false << true;
        QTest::newRow("http to a host, allowed") << "http://id.example/realms" << true << false;
    }

    void plainHttpOnlyOnLoopback()
    {
        QFETCH(QString, url);
        QFETCH(bool, allowed);
        QFETCH(bool, refused);
        // The switch is static and so shared by all tests in the process. Each row sets it before
        // checking, and it is turned off again afterwards because the test that follows expects a
        // refusal.
        InsecureHttp::setAllowed(allowed);
        QCOMPARE(InsecureHttp::refuses(QUrl(url)), refused);
        InsecureHttp::setAllowed(false);
    }

    // A refused address fails its request at once with the reason and the setting, and no
    // connection is tried.
    void aPlainRemoteRequestFailsWithTheSetting()
    {
        TestEnvironment env;
        auto client = std::make_shared<HttpClient>();
        // The second argument names the setting the address comes from; the error message repeats
        // it, so the reader learns which setting to change.
        client->setBaseUrl([] { return QStringLiteral("http://192.0.2.1:9"); }, QStringLiteral("terminals_base_url"));
        HttpRequestOptions options;
        options.path = QStringLiteral("/api/v1/terminals");
        const auto captured = waitCaptured(client->fetch(options));
        QVERIFY(captured.error);
        const auto error = captured.errorAs<HttpError>();
        QVERIFY(error);
        QVERIFY2(error->message().contains(QStringLiteral("Plain http:// to [192.0.2.1] is refused: the setting terminals_base_url")),
                 qPrintable(error->message()));
    }

    void compactLogErrorLines()
    {
        TestEnvironment env;
        EchoServer server;
        server.next = FakeReply::json(404, R"({"detail":"no such terminal"})");
        auto client = HttpClientBuilder::instanceClient({}, {});
        QVERIFY(waitCaptured(client->fetch(get(server.baseUrl(), "/missing"))).error);
        const QString uri = server.baseUrl() + "/missing";
        // An error that carries a response is logged with its status and body. The next case has
        // no response, and there the log gives the kind of error and its text instead.
        QVERIFY2(env.log().contains("[E] Request <= [GET " + uri + "] ERROR 404 headers[] [GET " + uri
                                    + R"(] code[404] data[{"detail":"no such terminal"}])"),
                 qPrintable(env.log().all()));

        // Nothing listens on this port, so the connection is refused at once and no time-out is
        // involved.
        const QString closed = QStringLiteral("http://127.0.0.1:%1").arg(BackendWorld::closedPort());
        QVERIFY(waitCaptured(client->fetch(get(closed, "/x"))).error);
        QVERIFY2(env.log().contains("[E] Request <= [GET " + closed + "/x] headers[] Exception [HttpError.connectionError] [Connection refused]"),
                 qPrintable(env.log().all()));

        // Line breaks of an error text become ", ".
        QStringList calls;
        auto refusing = std::make_shared<RecordingInterceptor>("x", &calls);
        refusing->failRequests = true;
        // In front of the log interceptor, so the request fails before the log has seen it go out.
        // The error is logged all the same, since the error chain runs through all interceptors.
        client->insertInterceptor(0, refusing);
        QVERIFY(waitCaptured(client->fetch(get(server.baseUrl(), "/y"))).error);
        QVERIFY(env.log().contains("Exception [HttpError.unknown] [Request interceptor failed: refused, by interceptor]"));
    }

    void noAnswerWithinThirtySecondsAbortsTheRequest()
    {
        TestEnvironment env;
        SilentServer server;
        // The builder's time-outs, but none while the connection is set up: the one timer on the
        // clock is then the receive time-out, armed when the client hears its request went out.
        HttpTimeouts timeouts = HttpClientBuilder::defaultTimeouts();
        timeouts.connect = 0s;
        auto client = std::make_shared<HttpClient>(timeouts);
        client->addInterceptor(std::make_shared<CompactLogInterceptor>());
        auto task = captureTask(client->fetch(get(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()), "/slow")));
        // The event loop has not run since the fetch began, so the request cannot have gone out
        // yet and no time-out is armed. The next line runs the loop until the timer appears.
        QCOMPARE(env.clock().pendingTimers(), 0);
        QTRY_COMPARE(env.clock().pendingTimers(), 1);
        // The client may hear that its request was sent before the server object has read it, so
        // nothing received is as valid here as the start of the request.
        QVERIFY(server.received.isEmpty() || server.received.startsWith("GET /slow"));

        // 29 s and then 1 s make the 30 s of the time-out. The stop in between shows that it does
        // not fire early.
        env.clock().advance(29s);
        QCOMPARE(env.clock().pendingTimers(), 1);
        QVERIFY(!task.isReady());

        env.clock().advance(1s);
        // Aborting the reply and ending the coroutine can take further turns of the event loop, so
        // the result is waited for and not read straight after the clock moved.
        QTRY_VERIFY(task.isReady());
        const auto result = QCoro::waitFor(task);
        const auto error = result.errorAs<HttpError>();
        QVERIFY(error);
        QCOMPARE(error->type(), HttpError::Type::ReceiveTimeout);
        QCOMPARE(error->message(), QStringLiteral("receiving the response took longer than 30000 ms; the request was aborted"));
        QVERIFY(env.log().contains("Exception [HttpError.receiveTimeout]"));
    }

    // An error status whose body stops coming: the receive time-out aborts the reply. The
    // request ends once, as a time-out, and the client lives on.
    void anErrorAnswerThatStallsEndsOnce()
    {
        TestEnvironment env;
        // The headers promise 100 bytes and 10 follow, so the reply stays open with its error
        // status already known. That gives two possible reasons to end the request, the status and
        // the time-out.
        SilentServer server("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 100\r\n\r\n{\"detail\":");
        HttpTimeouts timeouts = HttpClientBuilder::defaultTimeouts();
        timeouts.connect = 0s;
        auto client = std::make_shared<HttpClient>(timeouts);
        int ended = 0;
        std::optional<HttpResult> result;
        // Counts how often the awaiting code gets past the fetch. fetchResult() hands over errors
        // as a result, so the line after it is reached on failure as well.
        const auto fetching = [&]() -> QCoro::Task<> {
            result = co_await client->fetchResult(get(QStringLiteral("http://127.0.0.1:%1").arg(server.serverPort()), "/stall"));
            ++ended;
        };
        auto task = fetching();
        // The clock may move only after the request has reached the server; before it is sent
        // there may be no receive timer to expire.
        QTRY_VERIFY(server.answered);
        env.clock().advance(30s);
        QTRY_COMPARE(ended, 1);
        // Real time, not the test clock: a second ending would come from the event loop a little
        // later, and the check above stops waiting at the first one.
        QTest::qWait(200);
        QCOMPARE(ended, 1);
        QVERIFY(!result->isResponse());
        QCOMPARE(result->error().type(), HttpError::Type::ReceiveTimeout);

        // The same client serves the next request.
        EchoServer echo;
        QCOMPARE(waitTask(client->fetch(get(echo.baseUrl(), "/next"))).statusCode, 200);
    }

    void slowRequestSimulation()
    {
        TestEnvironment env;
        EchoServer server;
        // The client is not handed the simulation as an argument. It is shared through the
        // registry, so what apply() sets on this instance takes effect in the client built below.
        ServiceRegistry::instance().registerLazySingleton<SlowRequestSimulation>([] { return std::make_shared<SlowRequestSimulation>(); });
        auto simulation = di::get<SlowRequestSimulation>();
        QVERIFY(!simulation->isActive());
        // The URL part is compared without regard to case: "PAYLOAD" slows /api/v1/payload/1. The
        // delay comes as text, in milliseconds.
        simulation->apply(true, "PAYLOAD", "1500");

        auto client = HttpClientBuilder::instanceClient({}, {});
        // Other addresses are not slowed.
        QVERIFY(waitCaptured(client->fetch(get(server.baseUrl(), "/api/v1/terminals"))).value);

        auto task = captureTask(client->fetch(get(server.baseUrl(), "/api/v1/payload/1")));
        QTRY_VERIFY(env.log().contains("Запрос замедлен!"));
        const QString held = env.log().matching("Запрос замедлен!").first();
        // The entry already shows the headers of the reply, with length 11 for {"ok":true}. It is
        // the answer that is held back; the request itself went out without delay.
        QVERIFY2(held.contains("[E] Request != [GET " + server.baseUrl() + "/api/v1/payload/1] headers[Content-Type: application/json; Content-Length: 11] Запрос замедлен!"),
                 qPrintable(held));
        // One millisecond short of the 1500 set above. Until the last one passes, neither the
        // caller nor the log has the response, and after it the log shows the response once.
        env.clock().advance(1499ms);
        // The answer is held on the clock.
        QCOMPARE(env.clock().pendingTimers(), 1);
        QVERIFY(!task.isReady());
        QVERIFY(env.log().matching("<= [GET " + server.baseUrl() + "/api/v1/payload/1]").isEmpty());
        env.clock().advance(1ms);
        QVERIFY(QCoro::waitFor(task).value);
        QCOMPARE(env.log().matching("<= [GET " + server.baseUrl() + "/api/v1/payload/1]").size(), 1);
    }

    void slowRequestSwitches_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("urlPart");
        QTest::addColumn<QString>("delayMs");
        QTest::addColumn<bool>("active");
        QTest::newRow("all set") << true << "payload" << "250" << true;
        QTest::newRow("switched off") << false << "payload" << "250" << false;
        // The simulation needs the switch, a URL part and a delay above zero together. A delay
        // that cannot be read as a number counts as none, so a mistyped setting leaves requests at
        // full speed.
        QTest::newRow("no URL part") << true << "" << "250" << false;
        QTest::newRow("zero delay") << true << "payload" << "0" << false;
        QTest::newRow("delay not a number") << true << "payload" << "abc" << false;
        QTest::newRow("negative delay") << true << "payload" << "-5" << false;
    }

    void slowRequestSwitches()
    {
        QFETCH(bool, enabled);
        QFETCH(QString, urlPart);
        QFETCH(QString, delayMs);
        QFETCH(bool, active);
        SlowRequestSimulation simulation;
        simulation.apply(enabled, urlPart, delayMs);
        QCOMPARE(simulation.isActive(), active);
        // The reverse of the case above: here the URL is in capitals and the setting is not. The
        // URL matches in every row, so the switches alone decide whether there is a delay.
        QCOMPARE(simulation.delayFor("http://h/api/v1/PAYLOAD/1").has_value(), active);
    }

    void secretsAreMaskedInLogTexts_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("shown");
        // Secrets are found by key inside nested objects and lists, and a value is replaced whole,
        // whatever its length.
        QTest::newRow("JSON at any depth")
            << QByteArray(R"({"a":{"access_token":"t","list":[{"refresh_token":"r"}]},"password":"p","settings_pin":"1234"})")
            << R"({"a":{"access_token":"***","list":[{"refresh_token":"***"}]},"password":"***","settings_pin":"***"})";
        // The key decides, not the value: "password" stays readable as the value of grant_type.
        // The encoded p%2B1 is replaced as one piece.
        QTest::newRow("form fields") << QByteArray("grant_type=password&username=u&password=p%2B1")
                                     << "grant_type=password&username=u&password=***";
        // The closing brace is missing, so this cannot be parsed as JSON and must be masked as
        // text. The value holds an escaped quote; a mask that stopped there would leave the q
        // after it in the log.
        QTest::newRow("broken JSON") << QByteArray("{\"password\": \"p\\\"q\", \"access_token\":\"t\"")
                                     << "{\"password\": \"***\", \"access_token\":\"***\"";
        QTest::newRow("plain text") << QByteArray("Bad Gateway") << "Bad Gateway";
    }

    void secretsAreMaskedInLogTexts()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, shown);
        QCOMPARE(HttpLogText::maskedText(text), shown);
    }

    void headerTexts()
    {
        // Header names are equal regardless of case, so "Accept" and "accept" become one entry
        // under the first spelling, with their values joined by a comma.
        const HttpHeaders headers = {{"Authorization", "Bearer x"}, {"Accept", "a"}, {"accept", "b"}};
        QCOMPARE(HttpLogText::headers(headers), QStringLiteral("Authorization: ***; Accept: a, b"));
        // A form body is shown as a JSON object and not in its encoded form, so it reads like
        // other bodies in the log and is masked by the same keys.
        QCOMPARE(HttpLogText::requestBody(HttpBody::form({{"username", "u"}, {"password", "p"}})),
                 QStringLiteral(R"({"username":"u","password":"***"})"));
        QCOMPARE(HttpLogText::requestBody(HttpBody::none()), QStringLiteral("null"));
    }

    void requestUris_data()
    {
        QTest::addColumn<QString>("baseUrl");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("uri");
        // Base and path are joined with exactly one slash, whether both, one or neither bring it.
        // A path that is itself a full URL replaces the base.
        QTest::newRow("joined") << "https://h/api" << "/v1/x" << "https://h/api/v1/x";
        QTest::newRow("both slashes") << "https://h/api/" << "/v1/x" << "https://h/api/v1/x";
        QTest::newRow("no slash") << "https://h/api" << "v1/x" << "https://h/api/v1/x";
        QTest::newRow("full URL path") << "https://h" << "http://other/x" << "http://other/x";
        // The slash inside the segment becomes %2F, so it does not split the path. The %20 must
        // come out unchanged; encoding it a second time would give %2520.
        QTest::newRow("encoded segment") << "https://h" << "/p/" + HttpRequestOptions::encodeSegment("a b/c") << "https://h/p/a%20b%2Fc";
    }

    void requestUris()
    {
        QFETCH(QString, baseUrl);
        QFETCH(QString, path);
        QFETCH(QString, uri);
        QCOMPARE(get(baseUrl, path).uriText(), uri);
    }

    // Qt can emit `finished` twice for one reply; the waiting coroutine resumes once, and a
    // second `finished` does not resume it where it waits for something else.
    void aReplyResumesItsWaiterOnce()
    {
        HandFinishedReply reply;
        // A second thing to wait for that has nothing to do with the reply. If the repeated signal
        // resumed the coroutine here, pastTheSecondWait would become true too early.
        auto later = Completion<bool>::create();
        int resumed = 0;
        bool pastTheSecondWait = false;
        // The lambdas outlive their coroutines: a coroutine reads its captures through the
        // lambda object.
        const auto waiting = [&]() -> QCoro::Task<> {
            co_await ReplyFinished(&reply);
            ++resumed;
            co_await later->future();
            pastTheSecondWait = true;
        };
        // The coroutine starts at the call and runs to its first wait, so it is already listening
        // when finish() is called. The task is kept in a variable until the end of the test.
        auto waiter = waiting();

        reply.finish();
        QCOMPARE(resumed, 1);
        reply.finish();
        // Lets a resume that was queued instead of called directly happen now, so that the checks
        // below would notice it.
        QCoreApplication::processEvents();
        QCOMPARE(resumed, 1);
        QVERIFY(!pastTheSecondWait);

        later->complete(true);
        QTRY_VERIFY(pastTheSecondWait);

        // A reply that has finished already does not suspend the coroutine.
        bool ran = false;
        const auto finishing = [&]() -> QCoro::Task<> {
            co_await ReplyFinished(&reply);
            ran = true;
        };
        // The reply is still marked as finished from above and will not emit again. Waiting for
        // the signal would hang, so the flag must be set by the time the call returns.
        auto after = finishing();
        QVERIFY(ran);
    }

    void queryValuesAreEncoded()
    {
        HttpRequestOptions options = get("https://h", "/t");
        // A bare "+" is read as a space by many servers and "&" would start a new parameter, so
        // both are encoded inside a value: a+b&c becomes a%2Bb%26c. The parameters keep the order
        // given.
        options.queryParameters = {{"wait", "true"}, {"q", "a+b&c"}};
        QCOMPARE(options.uriText(), QStringLiteral("https://h/t?wait=true&q=a%2Bb%26c"));
    }
};

// The test class with Q_OBJECT is declared in a .cpp file, so the code moc generates for it has to
// be included here, after the class.
GS_TEST_MAIN(TestHttpClient)
#include "test_http_client.moc"
