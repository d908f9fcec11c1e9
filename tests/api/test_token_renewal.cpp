/*
 * Drives requests into 401 answers and checks how the login is renewed, who repeats a request, and
 * what remains of the login afterwards. A test builds a TestEnvironment and a BackendWorld, puts a
 * login in place, decides which token the fake backends accept, and sends a request through the
 * registered REST clients. The fakes record what reaches them and can hold answers back, which
 * lets a test fix the order of 401s, renewal and a new login. Results are read from the captured
 * answer or error, the recorded bearer tokens and the interceptor's log lines.
 */
#include "core/api/payloads_rest_client.h"
#include "core/api/request.h"
#include "core/api/terminals_rest_client.h"
#include "core/dialogs/request_failure_ui.h"
#include "core/services/service_auth.h"
#include "core/services/service_payloads.h"
#include "backend_world.h"
#include "support/di/service_registry.h"
#include "support/storage/tools_storage.h"
#include "test_support.h"
#include "test_main.h"

#include <QCoro/QCoroTask>
#include <QtTest>

namespace {

QCoro::Task<TaskResponse> postTask()
{
    // Hands on the client's own task; its request goes to a path ending in /tasks for terminal
    // "pos-1" and component "plugin".
    return di::get<TerminalsRestClient>()->sendTask("plugin", FakeTerminalBackend::subscribeTask(), "pos-1", true);
}

// The payload request, seen as a task response (so both kinds can be awaited alike).
QCoro::Task<TaskResponse> getPayloadAsTask()
{
    // A failed payload request leaves through this co_await as an exception, so the caller sees it
    // just as it would see a failed postTask.
    const RootPayload payload = co_await di::get<PayloadsRestClient>()->getPayload("123456");
    TaskResponse response;
    // Only the terminal id is carried over; the other fields keep their defaults, so tests can
    // rely on the fact of an answer but not on its content.
    response.terminalId = payload.payload.connection.terminalId;
    co_return response;
}

// The backend stops taking the first token: the next request comes back with 401.
void expireFirstToken(BackendWorld &world)
{
    // The choice is made whenever a backend calls the lambda, not here. While fewer than two
    // tokens are issued it gives "none yet", which no request carries, so access-1 is refused;
    // once the renewal has issued the second token, that one is accepted.
    auto accepted = [&world] { return world.token.issued() >= 2 ? world.token.currentToken() : QStringLiteral("none yet"); };
    world.terminals.setAcceptedToken(accepted);
    world.payloads.setAcceptedToken(accepted);
}

// A login put together without the token server, so it adds nothing to the server's count of
// issued tokens or to its recorded requests.
AuthData storedLogin(const QString &accessToken)
{
    AuthData data;
    data.accessToken = accessToken;
    data.refreshToken = QStringLiteral("refresh-stored");
    data.tokenType = QStringLiteral("Bearer");
    return data;
}

// Keeps the order of the requests. A request sent without a token gives an empty string, which the
// test of a request sent before a login relies on.
QStringList bearersOf(const QList<RecordedRequest> &requests)
{
    QStringList tokens;
    for (const auto &request : requests) {
        tokens.append(bearerTokenOf(request));
    }
    return tokens;
}

} // namespace

class TestTokenRenewal : public QObject {
    Q_OBJECT

private slots:
    // Applies to the whole process, so it is set once, before the first test builds its
    // environment.
    void initTestCase() { qputenv("GUEST_SCREEN_KEYCHAIN", "off"); }

    void requestsFailingTogetherRenewOnce_data()
    {
        QTest::addColumn<bool>("secondIsPayload");
        QTest::newRow("two terminal requests") << false;
        QTest::newRow("a terminal and a payload request") << true;
    }

    void requestsFailingTogetherRenewOnce()
    {
        QFETCH(bool, secondIsPayload);
        TestEnvironment env;
        BackendWorld world;
        world.payloads.addPayload("123456", FakePayloadService::samplePayload());
        // Obtains access-1 and is the first request the token server records; the count of 2
        // checked at the end is this one plus the renewal.
        world.login();
        expireFirstToken(world);
        auto auth = di::get<ServiceAuth>();

        // Both requests are on the wire with the first token before either answer comes back.
        world.terminals.setHolding(true);
        world.payloads.setHolding(true);
        auto first = captureTask(postTask());
        auto second = captureTask(secondIsPayload ? getPayloadAsTask() : postTask());
        // The sum fits both rows: two requests held by the terminal backend, or one held by each
        // backend. Going on earlier could let one request leave only after the renewal, with the
        // new token already in it.
        QTRY_COMPARE(world.terminals.heldCount() + world.payloads.heldCount(), 2);

        // Both 401s arrive; the renewal waits for its answer while the other 401 waits its turn.
        world.token.setHolding(true);
        // The token server is on hold before the backends are let go. The other way round, the
        // renewal could be over before the second 401 arrives, and nothing would be left waiting
        // in the queue.
        world.terminals.setHolding(false);
        world.payloads.setHolding(false);
        world.terminals.release();
        world.payloads.release();
        QTRY_COMPARE(world.token.heldCount(), 1);
        // One held renewal and one waiter together show that the second 401 did not send a renewal
        // of its own.
        QTRY_COMPARE(auth->renewalQueue()->waiting(), 1);
        world.token.setHolding(false);
        world.token.release();

        // Neither task can finish before the renewal has been released, so the waiting has to come
        // after that step.
        const auto firstResult = QCoro::waitFor(first);
        const auto secondResult = QCoro::waitFor(second);
        QVERIFY(firstResult.value);
        QVERIFY(secondResult.value);

        // One login and exactly one renewal.
        QCOMPARE(world.token.requests().size(), 2);
        QCOMPARE(auth->accessToken(), QStringLiteral("access-2"));
        // Each request went out twice: first with the old token, then with the new one.
        QList<RecordedRequest> backend = world.terminals.requests() + world.payloads.requests();
        QCOMPARE(backend.size(), 4);
        QStringList tokens = bearersOf(backend);
        // The joined list is grouped by backend and not by time: with a payload request it reads
        // access-1, access-2, access-1, access-2. Sorting makes both rows comparable to one list.
        tokens.sort();
        QCOMPARE(tokens, QStringList({"access-1", "access-1", "access-2", "access-2"}));
        // The three lines tell the two paths apart. The request that renews logs the try and the
        // repeat after it; the one that waited finds another token in place when its turn comes
        // and repeats at once.
        QCOMPARE(env.log().matching("[RefreshTokenInterceptor] Try refresh token on error ").size(), 1);
        QCOMPARE(env.log().matching("[RefreshTokenInterceptor] Repeat request after refresh token ").size(), 1);
        QCOMPARE(env.log().matching("[RefreshTokenInterceptor] Repeat request on error, because token changed ").size(), 1);
    }

    void failedRenewal_data()
    {
        QTest::addColumn<int>("renewalStatus"); // 0: no answer at all
        QTest::addColumn<bool>("loginDropped");
        // The three refusals cost the user the login. A 500 or silence says nothing about the
        // refresh token, so the login stays for a later try.
        QTest::newRow("refused with 401") << 401 << true;
        QTest::newRow("refused with 404") << 404 << true;
        QTest::newRow("refused with 422") << 422 << true;
        QTest::newRow("server error 500") << 500 << false;
        QTest::newRow("no answer") << 0 << false;
    }

    void failedRenewal()
    {
        QFETCH(int, renewalStatus);
        QFETCH(bool, loginDropped);
        TestEnvironment env;
        QHash<QString, QString> settings;
        // With status 0 the token server's address points to a closed port, so the renewal ends in
        // a refused connection instead of an HTTP status. The setting must be in the hash before
        // BackendWorld is built from it.
        if (renewalStatus == 0) {
            settings.insert("auth_base_url", QStringLiteral("http://127.0.0.1:%1").arg(BackendWorld::closedPort()));
        }
        BackendWorld world(settings);
        auto auth = di::get<ServiceAuth>();
        if (renewalStatus == 0) {
            // A real login needs the token server, which cannot be reached in this row.
            auth->setAuthData(storedLogin("access-1"));
        } else {
            world.login();
            // Queued after the login, or the login itself would take this reply and there would be
            // no token to renew.
            world.token.pushReply(FakeReply::json(renewalStatus, R"({"error":"invalid_grant","error_description":"no"})"));
        }
        // The second token is never issued here, so the accepted token stays "none yet" and
        // access-1 is refused in all rows.
        expireFirstToken(world);

        const auto result = waitCaptured(postTask());
        const auto error = result.errorAs<HttpError>();
        QVERIFY(error);
        // The request keeps its own 401.
        QCOMPARE(error->statusCode(), 401);
        QVERIFY(error->request().path.endsWith("/tasks"));
        // A failed renewal leaves nothing to repeat with, so the backend sees the request once.
        QCOMPARE(world.terminals.requests().size(), 1);
        QVERIFY(env.log().contains("[RefreshTokenInterceptor] Failed refresh token "));

        // The login in memory and its stored copy must agree, both kept or both gone; otherwise
        // the next start would come up with a different login than this run ended with.
        QCOMPARE(auth->authData().has_value(), !loginDropped);
        QCOMPARE(di::get<ToolsStorage>()->getStringNullable(QStringLiteral("ServiceAuth.keyStorageAuthData")).has_value(), !loginDropped);
        // Tells the receiver of the 401 whether the login survived the failed renewal. A missing
        // entry also reads as false.
        QCOMPARE(error->extra().value(kHttpErrorLoginKept).toBool(), !loginDropped);

        if (renewalStatus == 0) {
            // Reported twice, as both sides are told to: by the renewal request (a failure
            // without an answer) and by the interceptor (the failed renewal).
            QCOMPARE(world.reporter->exceptions.size(), 2);
            for (const ReportedException &reported : world.reporter->exceptions) {
                QCOMPARE(reported.type, QStringLiteral("HttpError"));
                QCOMPARE(reported.text, QStringLiteral("HttpError [connectionError]: Connection refused"));
            }
        } else {
            // The renewal's failure is reported without its body (it holds the password) and
            // with the whole answer.
            const FailedRequestReport &report = world.reporter->events.last();
            QVERIFY(report.request.url.endsWith("/protocol/openid-connect/token"));
            QVERIFY(!report.request.body);
            QCOMPARE(report.response.statusCode, renewalStatus);
            QCOMPARE(report.response.body, QStringLiteral(R"({"error":"invalid_grant","error_description":"no"})"));
        }
    }

    void repeatedRequestFailingAgainIsPassedOn()
    {
        TestEnvironment env;
        BackendWorld world;
        world.login();
        // No issued token matches this text, so access-1 and the renewed access-2 are both
        // refused.
        world.terminals.setAcceptedToken([] { return QStringLiteral("never issued"); });

        const auto error = waitCaptured(postTask()).errorAs<HttpError>();
        QVERIFY(error);
        QCOMPARE(error->statusCode(), 401);
        // One renewal, one repeat, and no renewal of the repeat.
        QCOMPARE(world.token.requests().size(), 2);
        QCOMPARE(bearersOf(world.terminals.requests()), QStringList({"access-1", "access-2"}));
        // A single line of this kind means that the 401 of the repeat did not enter the renewal
        // again; otherwise a backend refusing every token would cause an endless loop.
        QCOMPARE(env.log().matching("[RefreshTokenInterceptor] on error ").size(), 1);
    }

    void errorsThatAreNotForRenewalPassThrough_data()
    {
        QTest::addColumn<int>("status");
        // Name of a request flag to set to true; empty for a row without a flag.
        QTest::addColumn<QString>("extra");
        QTest::newRow("403") << 403 << "";
        QTest::newRow("500") << 500 << "";
        QTest::newRow("401 of a public request") << 401 << "public";
        QTest::newRow("401 ignoring token errors") << 401 << "ignoreTokenError";
    }

    void errorsThatAreNotForRenewalPassThrough()
    {
        QFETCH(int, status);
        QFETCH(QString, extra);
        TestEnvironment env;
        BackendWorld world;
        world.login();
        // The status is scripted, so the rows differ in status and flag and not in the token that
        // is sent.
        world.terminals.pushReply(FakeReply::json(status, R"({"detail":"no"})"));

        // The same request as postTask sends, put together by hand because sendTask is not given a
        // way to set the extra flags here.
        HttpRequestOptions options;
        options.method = "POST";
        options.path = QStringLiteral("/api/v1/terminals/pos-1/components/plugin/tasks");
        options.body = HttpBody::json(FakeTerminalBackend::subscribeTask().toJson());
        if (!extra.isEmpty()) {
            options.extra.insert(extra, true);
        }
        const auto captured = waitCaptured(di::get<TerminalsRestClient>()->client()->fetchResult(options));
        // fetchResult delivers the HTTP error inside its result instead of throwing it, so a value
        // is expected even for a failing status.
        QVERIFY(captured.value);
        const HttpResult &result = *captured.value;
        QVERIFY(!result.isResponse());
        QCOMPARE(result.error().statusCode(), status);
        // The one token request is the login; a renewal would make it two.
        QCOMPARE(world.token.requests().size(), 1);
        QCOMPARE(world.terminals.requests().size(), 1);
        QVERIFY(!env.log().contains("[RefreshTokenInterceptor]"));
    }

    void anotherRenewalDuringAFailedOneIsUsed()
    {
        TestEnvironment env;
        BackendWorld world;
        world.login();
        // The token server does not hand out this token, so only the login set further down can
        // make the repeat succeed.
        world.terminals.setAcceptedToken([] { return QStringLiteral("access-from-elsewhere"); });
        auto auth = di::get<ServiceAuth>();

        // The renewal will fail; while it waits for its answer someone else obtains a token.
        world.token.pushReply(FakeReply::json(500, R"({"error":"unavailable"})"));
        world.token.setHolding(true);
        auto task = captureTask(postTask());
        // The renewal is now under way and cannot end yet, which places the new login between its
        // start and its failure.
        QTRY_COMPARE(world.token.heldCount(), 1);
        auth->setAuthData(storedLogin("access-from-elsewhere"));
        world.token.setHolding(false);
        world.token.release();

        const auto result = QCoro::waitFor(task);
        QVERIFY(result.value);
        QVERIFY(env.log().contains("[RefreshTokenInterceptor] Repeat request on error after failed refresh, because token changed "));
        // The 500 did not matter in the end: the repeat carries the token that was current when
        // the renewal failed, not the one it started with.
        QCOMPARE(bearersOf(world.terminals.requests()), QStringList({"access-1", "access-from-elsewhere"}));
        QCOMPARE(auth->accessToken(), QStringLiteral("access-from-elsewhere"));
    }

    void requestSentBeforeALoginIsRepeatedWithTheNewToken()
    {
        TestEnvironment env;
        BackendWorld world;
        // Nobody is logged in yet, so the request leaves without a token; holding its answer keeps
        // the 401 back until the login is complete.
        world.terminals.setHolding(true);
        auto task = captureTask(postTask());
        QTRY_COMPARE(world.terminals.heldCount(), 1);
        world.login();
        world.terminals.setHolding(false);
        world.terminals.release();

        QVERIFY(QCoro::waitFor(task).value);
        // The empty entry is the request without a token. The single token request below is the
        // login, so the repeat took the token that was there and renewed nothing.
        QCOMPARE(bearersOf(world.terminals.requests()), QStringList({"", "access-1"}));
        QCOMPARE(world.token.requests().size(), 1);
    }

    // The rule of forgetting the login on a 401 (RequestFailureUi) after a renewal.
    void requestAfterRenewal_data()
    {
        QTest::addColumn<QString>("scenario");
        // Both "kept" columns describe the state after the screen has handled the failure, not
        // right after the request.
        QTest::addColumn<bool>("loginKept");
        QTest::addColumn<bool>("payloadKept");
        QTest::addColumn<bool>("authAlert");
        // The token server cannot be reached: the screen keeps everything for the next try.
        QTest::newRow("renewal without an answer") << "unreachable" << true << true << false;
        // The account is refused: the login goes, the connection payload stays.
        QTest::newRow("renewal refused") << "refused" << false << true << false;
        // A fresh token is refused too: the application forgets its login and payload.
        QTest::newRow("fresh token refused") << "rejected" << false << false << true;
    }

    void requestAfterRenewal()
    {
        QFETCH(QString, scenario);
        QFETCH(bool, loginKept);
        QFETCH(bool, payloadKept);
        QFETCH(bool, authAlert);
        TestEnvironment env;
        QHash<QString, QString> settings;
        if (scenario == QLatin1String("unreachable")) {
            settings.insert("auth_base_url", QStringLiteral("http://127.0.0.1:%1").arg(BackendWorld::closedPort()));
        }
        BackendWorld world(settings);
        auto auth = di::get<ServiceAuth>();
        auto payloads = di::get<ServicePayloads>();
        // There must be a payload to keep or to forget. setData also writes it to the store, where
        // it is looked up again at the end.
        payloads->setData(RootPayload::fromJson(JsonText::parse(FakePayloadService::samplePayload(1))));
        if (scenario == QLatin1String("unreachable")) {
            auth->setAuthData(storedLogin("access-1"));
            expireFirstToken(world);
        } else if (scenario == QLatin1String("refused")) {
            world.login();
            expireFirstToken(world);
            world.token.pushReply(FakeReply::json(401, R"({"error":"invalid_grant"})"));
        } else {
            world.login();
            world.terminals.setAcceptedToken([] { return QStringLiteral("never issued"); });
        }

        // Request is given a function that makes the task, and send() hands back the failure as
        // details instead of throwing it.
        Request<TaskResponse> request([] { return postTask(); });
        const auto details = QCoro::waitFor(request.send());
        QVERIFY(details.isError);
        QVERIFY(details.errorApi);
        QCOMPARE(details.errorApi->response().statusCode, 401);
        QCOMPARE(details.failureKind(), std::optional(RequestFailureKind::Unauthorized));
        // The request itself shows nothing and forgets no payload.
        QVERIFY(world.alerts->alerts.isEmpty());
        QVERIFY(payloads->payload().has_value());
        // A screen that ends its login on a refused token, and shows the failure.
        if (RequestFailureUi::forgetsLoginOn401(details, *auth)) {
            world.alerts->showAlert(RequestFailureUi::loginLostAlert());
        }
        // Shown second, so that the API alert is the last in the list, as the final check expects.
        if (auto alert = RequestFailureUi::alertFor(details)) {
            world.alerts->showAlert(*alert);
        }

        QCOMPARE(auth->authData().has_value(), loginKept);
        QCOMPARE(payloads->payload().has_value(), payloadKept);
        QCOMPARE(di::get<ToolsStorage>()->getStringNullable(QStringLiteral("ServicePayloads.keyPayload")).has_value(), payloadKept);
        // Searched for in the whole list, because the API alert comes after it.
        bool shownAuthAlert = false;
        for (const auto &alert : world.alerts->alerts) {
            shownAuthAlert = shownAuthAlert || alert.title == QStringLiteral("Не удалось войти в аккаунт");
        }
        QCOMPARE(shownAuthAlert, authAlert);
        // The default API alert follows with the server's text.
        QCOMPARE(world.alerts->alerts.last().title, QStringLiteral("Not authenticated"));
    }
};

GS_TEST_MAIN(TestTokenRenewal)
#include "test_token_renewal.moc"
