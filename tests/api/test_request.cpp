/*
 * Checks how a request wrapper turns the result of an awaited call into data, typed errors,
 * handler calls and alerts. A typical test builds a TestEnvironment and a BackendWorld, wraps a
 * small coroutine that returns or throws in a Request, adds handlers and waits for send(). The
 * returned details are then compared with the order of the handler calls and with what the world's
 * alerts, message bar, progress and reporter recorded. Many failures are thrown straight from the
 * coroutine, with no server involved; two tests go through TerminalsRestClient instead, to a
 * closed port and to a fake backend. Delayed calls run on the test clock, which the test has to
 * advance.
 */
#include "core/api/request.h"
#include "core/api/terminals_rest_client.h"
#include "core/dialogs/request_failure_ui.h"
#include "core/services/service_auth.h"
#include "core/services/service_payloads.h"
#include "backend_world.h"
#include "support/di/service_registry.h"
#include "support/time/timer.h"
#include "support/tools/tools_flushbar.h"
#include "test_support.h"
#include "test_main.h"

#include <QCoro/QCoroTask>
#include <QtTest>

#include <stdexcept>

// QFETCH moves row values through QVariant, so the enum has to be known to the meta-type system.
// The macro must stand at global scope, outside the anonymous namespace below.
Q_DECLARE_METATYPE(RequestFailureKind)

namespace {

using namespace std::chrono_literals;

// Builds a response in memory and sends nothing. The method and path are filled in because error
// texts and reports are derived from the request inside the response.
HttpResponse responseOf(int status, const QByteArray &body)
{
    HttpResponse response;
    response.request.method = "POST";
    response.request.baseUrl = QStringLiteral("http://127.0.0.1:1");
    response.request.path = QStringLiteral("/api/v1/terminals/pos-1/components/plugin/tasks");
    response.statusCode = status;
    response.body = body;
    return response;
}

// The response travels inside the error, which is what lets the mapper read the status and body
// later. The default body has a detail and no error code, so the whole body serves as the key in
// the expected texts.
HttpError apiFailure(int status, const QByteArray &body = R"({"detail":"Сервер отказал"})")
{
    HttpResponse response = responseOf(status, body);
    return HttpError(HttpError::Type::BadResponse, response.request, QStringLiteral("status %1").arg(status), response);
}

// Unlike apiFailure(), this error carries no response, so there is no status or body to map and
// the request files it under errorNetwork.
HttpError networkFailure()
{
    HttpRequestOptions request;
    request.baseUrl = QStringLiteral("http://127.0.0.1:1");
    request.path = QStringLiteral("/x");
    return HttpError(HttpError::Type::ConnectionError, request, QStringLiteral("Connection refused"));
}

// Calls that the framework awaits.
QCoro::Task<int> succeeds(int value)
{
    co_return value;
}

// The co_return after the throw is never reached, but it makes the function a coroutine. Without
// it the exception would leave the call itself instead of being stored in the task and rethrown
// where the task is awaited. The error is taken by value so that it lives in the coroutine frame.
QCoro::Task<int> failsWith(HttpError error)
{
    throw error;
    co_return 0;
}

// Throws finished details rather than an exception type, which is the way for a call to end its
// request with a result it has already prepared.
QCoro::Task<int> failsWithDetails(ResponseDetails<int> details)
{
    throw details;
    co_return 0;
}

// Stands for a defect in the calling code: std::logic_error is what the tests expect
// isProgrammingError() to recognise.
QCoro::Task<int> failsWithLogic()
{
    throw std::logic_error("index out of range");
    co_return 0;
}

// The wait is bound to the test clock, so a task from here stays suspended until a test calls
// env.clock().advance() by at least this duration. That leaves room to cancel or inspect a request
// while it is running.
QCoro::Task<int> succeedsAfter(Clock::Duration wait, int value)
{
    co_await delay(wait);
    co_return value;
}

// Records which handlers ran, in order.
struct Trace {
    QStringList calls;

    // The handlers capture this trace by pointer, so it must stay alive and in place until the
    // request has ended. One entry is added for each call, which means a handler run twice shows
    // up as a duplicate in the comparison.
    template <class T>
    void attach(RequestBase<T> &request)
    {
        request.onResponse([this](const T &) { calls.append("response"); });
        request.onFinishWithError([this](const ResponseDetails<T> &) { calls.append("finishWithError"); });
        request.onFinish([this](const ResponseDetails<T> &) { calls.append("finish"); });
    }
};

// A mapper that itself fails (an internal error of the request).
class BrokenMapper : public RequestExceptionMapperBase {
public:
    // The flag picks the exception class: true throws std::logic_error, a programming error, and
    // false throws std::runtime_error. The two are logged in different forms.
    explicit BrokenMapper(bool programming) : m_programming(programming) {}

protected:
    // The tests using this mapper fail with a 500 whose body has a readable detail and still
    // expect the throw. They therefore depend on the base mapper asking for this text for such a
    // body too.
    QString unknownErrorText() const override
    {
        if (m_programming) {
            throw std::logic_error("mapper bug");
        }
        throw std::runtime_error("mapper failed");
    }

private:
    bool m_programming;
};

} // namespace

// Qt Test runs the private slots one by one, and a slot ending in _data supplies the rows for the
// slot of the same name. Each test that needs a backend builds its own environment and world, so
// recorded alerts and reports do not carry over between rows.
class TestRequest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the other slots, so the variable is already set when the first BackendWorld
    // is built.
    void initTestCase() { qputenv("GUEST_SCREEN_KEYCHAIN", "off"); }

    // Success must leave no trace outside the request: besides the two handler calls in order, the
    // test demands that no alert, reported exception or failed-request event exists.
    void successRunsResponseThenFinish()
    {
        TestEnvironment env;
        BackendWorld world;
        Request<int> request([] { return succeeds(7); });
        Trace trace;
        trace.attach(request);
        const auto details = QCoro::waitFor(request.send());
        QVERIFY(!details.isError);
        QCOMPARE(*details.data, 7);
        QCOMPARE(trace.calls, QStringList({"response", "finish"}));
        QVERIFY(world.alerts->alerts.isEmpty());
        QVERIFY(world.reporter->exceptions.isEmpty());
        QVERIFY(world.reporter->events.isEmpty());
    }

    // The rows follow the order in which an API failure looks for a taker: an executor with a
    // matching code, then the API default, then the unhandled default. In each case
    // finishWithError and finish still come afterwards.
    void apiExecutorsByCode_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("withApiDefault");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("404 taken by its executor") << 404 << true << QStringList({"code404", "finishWithError", "finish"});
        QTest::newRow("500 goes to the default") << 500 << true << QStringList({"apiDefault", "finishWithError", "finish"});
        QTest::newRow("unhandled when no API executor takes it")
            << 500 << false << QStringList({"unhandledDefault", "finishWithError", "finish"});
    }

    // The same set of executors is registered for each row, apart from the API default, which the
    // third row leaves out. With 500 the 404 executor does not match, so the error falls through
    // to "apiDefault", or to "unhandledDefault" when that is absent.
    void apiExecutorsByCode()
    {
        QFETCH(int, status);
        QFETCH(bool, withApiDefault);
        QFETCH(QStringList, calls);
        TestEnvironment env;
        BackendWorld world;
        Request<int> request([status] { return failsWith(apiFailure(status)); });
        Trace trace;
        // QCOMPARE inside a lambda returns from the lambda alone. If the status were wrong, the
        // test would be marked as failed and "code404" would also be missing from the trace.
        request.onErrorApi([&](const RequestException &error) {
            QCOMPARE(error.response().statusCode, 404);
            trace.calls.append("code404");
        }, 404);
        if (withApiDefault) {
            request.onErrorApiDefault([&](const RequestException &) { trace.calls.append("apiDefault"); });
        }
        // This handler receives the general AnyError, so the check confirms that the mapped
        // RequestException is still inside it and was not reduced to text.
        request.onErrorUnhandledDefault([&](const AnyError &error) {
            QVERIFY(error.as<RequestException>());
            trace.calls.append("unhandledDefault");
        });
        // Registered to prove a negative: "networkDefault" is in none of the expected lists, so an
        // API failure that also reached the network executors would break the comparison.
        request.onErrorNetworkDefault([&](const AnyError &) { trace.calls.append("networkDefault"); });
        trace.attach(request);
        const auto details = QCoro::waitFor(request.send());
        QVERIFY(details.isError);
        QVERIFY(details.errorApi);
        QCOMPARE(trace.calls, calls);
    }

    void nonDefaultExecutorsKeepDefaultsQuiet()
    {
        TestEnvironment env;
        BackendWorld world;
        Request<int> request([] { return failsWith(networkFailure()); });
        QStringList calls;
        // Only the handler is set, with no code, key or text to filter by, and isDefault is left
        // as constructed. The connection failure therefore matches it, and the handler has to run
        // exactly once.
        ErrorExecutor<AnyError> own;
        own.handler = [&](const AnyError &) { calls.append("own"); };
        request.addNetworkExecutor(own);
        QCoro::waitFor(request.send());
        QCOMPARE(calls, QStringList({"own"}));
        QVERIFY(world.alerts->alerts.isEmpty());
    }

    // A request shows nothing itself, whatever its failure: it ends through its error handler
    // with the kind of its failure, and the caller that shows it gets one error alert from
    // RequestFailureUi (none for a request the user cancelled).
    void failuresShowNothingAndGiveTheCallersAlert_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<RequestFailureKind>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("debugMessage");
        // The debug message has the error type in brackets followed by the message given to
        // networkFailure(), while the title is a general text for the user.
        QTest::newRow("network") << "network" << RequestFailureKind::Network << QStringLiteral("Не удалось подключиться к интернету")
                                 << "HttpError [connectionError]: Connection refused";
        // A std::logic_error thrown by the call is classed as Network as well, so the user sees
        // the same title as for a lost connection. The real cause survives only in the debug
        // message.
        QTest::newRow("answer that cannot be read") << "decoding" << RequestFailureKind::Network
                                                    << QStringLiteral("Не удалось подключиться к интернету") << "index out of range";
        QTest::newRow("api") << "api" << RequestFailureKind::HttpStatus << "Сервер отказал"
                             << R"(RequestException displayText[Сервер отказал] key[{"detail":"Сервер отказал"}])";
        // A 401 is mapped like other API errors, with the server's detail as the title, but it has
        // a kind of its own so that callers can tell a refused token from other statuses.
        QTest::newRow("401") << "401" << RequestFailureKind::Unauthorized << "Not authenticated"
                             << R"(RequestException displayText[Not authenticated] key[{"detail":"Not authenticated"}])";
        // A thrown ResponseDetails ends the request as it is: here a message only.
        QTest::newRow("message only") << "message" << RequestFailureKind::Internal << QStringLiteral("Что-то пошло не так")
                                      << "something odd";
        QTest::newRow("internal error") << "internal" << RequestFailureKind::Internal << QStringLiteral("Что-то пошло не так")
                                        << "mapper failed";
    }

    void failuresShowNothingAndGiveTheCallersAlert()
    {
        QFETCH(QString, failure);
        QFETCH(RequestFailureKind, kind);
        QFETCH(QString, title);
        QFETCH(QString, debugMessage);
        TestEnvironment env;
        BackendWorld world;
        // The branches below assign lambdas of different types, so the call is held in the
        // request's own callable type and the mapper behind a pointer to its base class.
        RequestBase<int>::Call call;
        std::shared_ptr<RequestExceptionMapperBase> mapper = std::make_shared<RequestExceptionMapper>();
        if (failure == QLatin1String("network")) {
            call = [] { return failsWith(networkFailure()); };
        } else if (failure == QLatin1String("decoding")) {
            call = [] { return failsWithLogic(); };
        } else if (failure == QLatin1String("api")) {
            call = [] { return failsWith(apiFailure(500)); };
        } else if (failure == QLatin1String("401")) {
            call = [] { return failsWith(apiFailure(401, R"({"detail":"Not authenticated"})")); };
        } else if (failure == QLatin1String("message")) {
            ResponseDetails<int> thrown;
            thrown.message = AnyError::fromText(QStringLiteral("something odd"));
            // Captured by value because the local details go out of scope at the end of this
            // branch, before send() runs the call.
            call = [thrown] { return failsWithDetails(thrown); };
        } else {
            // The API failure is only the way into the mapper. BrokenMapper throws while
            // translating it, so the expected kind is Internal and not HttpStatus, although the
            // call failed with 500.
            call = [] { return failsWith(apiFailure(500)); };
            mapper = std::make_shared<BrokenMapper>(false);
        }
        // RequestBase is used here instead of Request because the mapper has to be passed in,
        // which the last branch needs for its broken one.
        RequestBase<int> request(call, mapper);
        Trace trace;
        trace.attach(request);
        const auto details = QCoro::waitFor(request.send());
        QVERIFY(details.isError);
        QCOMPARE(details.failureKind(), std::optional(kind));
        // Converting details to an Outcome must keep the failure kind, since code that sees only
        // the outcome has nothing else to choose its alert by.
        QCOMPARE(Request<int>::outcome(details, "Failed test").requestFailure(), std::optional(kind));
        QCOMPARE(trace.calls, QStringList({"finishWithError", "finish"}));
        QVERIFY(world.alerts->alerts.isEmpty());
        QVERIFY(world.flushbar->messages.isEmpty());

        // The alert is derived from the details after the request has ended, and by a separate
        // call, which is why the world's alert list could still be checked as empty just above.
        const auto alert = RequestFailureUi::alertFor(details);
        QVERIFY(alert);
        QCOMPARE(alert->title, title);
        QCOMPARE(alert->debugMessage, debugMessage);
        QVERIFY(!alert->message);
        QVERIFY(alert->isError);
        // The same from the outcome a service completes with.
        const auto fromOutcome = RequestFailureUi::alertFor(Request<int>::outcome(details, "Failed test"));
        QVERIFY(fromOutcome);
        QCOMPARE(fromOutcome->title, title);
        QCOMPARE(fromOutcome->debugMessage, debugMessage);
    }

    // A failure that is no request's (a service's own) gives no request alert.
    void anOutcomeWithoutARequestFailureGivesNoAlert()
    {
        // Covers three inputs without a request failure: a failed outcome holding a plain text
        // error, a successful outcome and successful details. An empty result tells the caller to
        // show nothing.
        QVERIFY(!RequestFailureUi::alertFor(Outcome<int>::failure(AnyError::fromText(QStringLiteral("refused")))));
        QVERIFY(!RequestFailureUi::alertFor(Outcome<int>::success(1)));
        QVERIFY(!RequestFailureUi::alertFor(ResponseDetails<int>::success(1)));
    }

    void networkErrorsAreReported_data()
    {
        QTest::addColumn<bool>("programming");
        QTest::addColumn<QString>("type");
        QTest::newRow("failure of the outside world") << false << "HttpError";
        QTest::newRow("programming error") << true << "std::logic_error";
    }

    // Both kinds of exception end in errorNetwork and are reported exactly once. What separates
    // them is isProgrammingError(), false for the HttpError and true for the std::logic_error,
    // together with the type name given to the reporter.
    void networkErrorsAreReported()
    {
        QFETCH(bool, programming);
        QFETCH(QString, type);
        TestEnvironment env;
        BackendWorld world;
        Request<int> request([programming] { return programming ? failsWithLogic() : failsWith(networkFailure()); });
        const auto details = QCoro::waitFor(request.send());
        QVERIFY(details.errorNetwork);
        QCOMPARE(details.errorNetwork->isProgrammingError(), programming);
        QCOMPARE(world.reporter->exceptions.size(), 1);
        QCOMPARE(world.reporter->exceptions.first().type, type);
    }

    void realConnectionFailureIsANetworkError()
    {
        TestEnvironment env;
        // Overrides the base address with a local port on which nothing listens, so the connection
        // is refused by the system and the error comes from the real HTTP code rather than from a
        // thrown sample.
        BackendWorld world({{"terminals_base_url", QStringLiteral("http://127.0.0.1:%1").arg(BackendWorld::closedPort())}});
        TaskData task;
        Request<TaskResponse> request([task] { return di::get<TerminalsRestClient>()->sendTask("plugin", task, "pos-1", true); });
        const auto details = QCoro::waitFor(request.send());
        QVERIFY(details.errorNetwork);
        QCOMPARE(details.errorNetwork->as<HttpError>()->type(), HttpError::Type::ConnectionError);
        QVERIFY(world.alerts->alerts.isEmpty());
        QCOMPARE(RequestFailureUi::alertFor(details)->title, QStringLiteral("Не удалось подключиться к интернету"));
        QVERIFY(env.log().contains("Exception [HttpError.connectionError] [Connection refused]"));
    }

    void cancelSkipsEveryHandler()
    {
        // The call is suspended for one second of test time, so cancelling happens while it is
        // still pending. The sequence matters: send, cancel, advance the clock, then wait.
        TestEnvironment env;
        BackendWorld world;
        Request<int> request([] { return succeedsAfter(1s, 5); });
        Trace trace;
        trace.attach(request);
        int shown = 0;
        int hidden = 0;
        request.onProgressShown([&] { ++shown; });
        request.onProgressHidden([&] { ++hidden; });
        request.withProgressDialog(world.progress);
        auto sending = request.send();
        // A QCoro task starts running as soon as it is created, so send() has already gone as far
        // as the delay and opened the overlay before anything waits for it.
        QCOMPARE(world.progress->entries.size(), 1);
        QVERIFY(world.progress->entries.first().isCancelable);
        QCOMPARE(shown, 1);

        QVERIFY(world.progress->cancelLast());
        QCOMPARE(world.progress->openCount(), 0);
        // The call goes on and succeeds, but nobody hears of it.
        env.clock().advance(1s);
        const auto details = QCoro::waitFor(sending);
        QVERIFY(details.isError);
        // Details of a cancelled request are an error with this fixed message and no data, even
        // though the call itself went on to produce 5.
        QCOMPARE(details.message->toString(), QStringLiteral("Was Skip"));
        QVERIFY(!details.data);
        QVERIFY(trace.calls.isEmpty());
        // The progress callbacks are not among the skipped handlers. Hidden still has to follow
        // shown exactly once, or a caller that tracks its busy state would never leave it.
        QCOMPARE(hidden, 1);
        QCOMPARE(details.failureKind(), std::optional(RequestFailureKind::Cancelled));
        // The user cancelled it: nothing to tell them.
        QVERIFY(!RequestFailureUi::alertFor(details));
        // A service waiting for it completes with that message.
        const auto outcome = Request<int>::outcome(details, "Failed test");
        QVERIFY(!outcome.isSuccess());
        QCOMPARE(outcome.error().toString(), QStringLiteral("Was Skip"));
    }

    void progressOverlayClosesWhenTheRequestEnds()
    {
        TestEnvironment env;
        BackendWorld world;
        Request<int> request([] { return succeedsAfter(1s, 5); });
        request.withProgressDialog(world.progress);
        auto sending = request.send();
        QCOMPARE(world.progress->openCount(), 1);
        // Without this step the delay would not elapse and the wait on the next line could not
        // finish. The overlay must be open before it and closed after it.
        env.clock().advance(1s);
        QCOMPARE(*QCoro::waitFor(sending).data, 5);
        QCOMPARE(world.progress->openCount(), 0);
    }

    void errorResponsesAreMapped_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("displayText");
        QTest::addColumn<QString>("key");
        const QString unknown = QStringLiteral("Что-то пошло не так");
        // The error field wins over detail when both hold text. With no error_code in the body,
        // the key is the body itself.
        QTest::newRow("error text") << QByteArray(R"({"error":"Код устарел","detail":"d"})") << "Код устарел"
                                    << R"({"error":"Код устарел","detail":"d"})";
        // An error made of spaces counts as missing, so the text comes from detail, while the key
        // keeps the body unchanged, blanks included.
        QTest::newRow("blank error, detail") << QByteArray(R"({"error":"  ","detail":"Подробности"})") << "Подробности"
                                             << R"({"error":"  ","detail":"Подробности"})";
        QTest::newRow("neither") << QByteArray(R"({"message":"x"})") << unknown << R"({"message":"x"})";
        QTest::newRow("error code as key") << QByteArray(R"({"error_code":"E17","error":"e"})") << "e" << "E17";
        // A numeric code is accepted and becomes the text "17". Neither error nor detail is
        // present, so the display text is the general one.
        QTest::newRow("numeric error code") << QByteArray(R"({"error_code":17})") << unknown << "17";
        // A body that cannot be parsed does not raise an error: it gives the general text and is
        // kept raw as the key.
        QTest::newRow("not JSON") << QByteArray("Bad Gateway") << unknown << "Bad Gateway";
        QTest::newRow("no body") << QByteArray() << unknown << "null";
    }

    void errorResponsesAreMapped()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, displayText);
        QFETCH(QString, key);
        // Calls the mapper directly, without a request or an environment. The status is 502 in
        // each row, so differences in the result come from the body alone.
        const RequestException mapped = RequestExceptionMapper().instanceException(responseOf(502, body));
        QCOMPARE(mapped.displayText(), displayText);
        // The rows write an absent key as "null", which is also how toString() prints it. This is
        // why the same column can serve both comparisons.
        QCOMPARE(mapped.key().value_or("null"), key);
        QCOMPARE(mapped.toString(), QStringLiteral("RequestException displayText[%1] key[%2]").arg(displayText, key));
    }

    // A 401 forgets nothing by itself. A caller with the rule of forgetting the login on a
    // refused token (RequestFailureUi::forgetsLoginOn401) says so in an alert, or in the message
    // bar when it shows no alerts, and then shows the request's own alert.
    void unauthorizedWhileHoldingAToken_data()
    {
        // autoCatch says whether the caller applies the rule of forgetting the login,
        // defaultErrors whether it shows alerts, and cleared whether login and payload should be
        // gone at the end. Clearing needs both a held token and autoCatch; defaultErrors changes
        // only how the user is told.
        QTest::addColumn<bool>("holdsToken");
        QTest::addColumn<bool>("autoCatch");
        QTest::addColumn<bool>("defaultErrors");
        QTest::addColumn<bool>("cleared");
        QTest::newRow("alert, then forget login and payload") << true << true << true << true;
        QTest::newRow("message bar without alerts") << true << true << false << true;
        QTest::newRow("no token: nothing to forget") << false << true << true << false;
        QTest::newRow("rule switched off") << true << false << true << false;
    }

    void unauthorizedWhileHoldingAToken()
    {
        QFETCH(bool, holdsToken);
        QFETCH(bool, autoCatch);
        QFETCH(bool, defaultErrors);
        QFETCH(bool, cleared);
        TestEnvironment env;
        BackendWorld world;
        auto auth = di::get<ServiceAuth>();
        auto payloads = di::get<ServicePayloads>();
        // A payload is stored in each row, with or without a login, so that the end of the test
        // can tell whether it was dropped along with the login or left alone.
        payloads->setData(RootPayload::fromJson(JsonText::parse(FakePayloadService::samplePayload(1))));
        if (holdsToken) {
            world.login();
        }
        Request<int> request([] { return failsWith(apiFailure(401, R"({"detail":"Not authenticated"})")); });
        request.withProgressDialog(world.progress);
        const auto details = QCoro::waitFor(request.send());
        QCOMPARE(details.errorApi->response().statusCode, 401);
        // Taken before the caller's rules run: the request has already failed with 401, yet the
        // login, the payload, the alerts and the message bar must all be as they were.
        QCOMPARE(auth->authData().has_value(), holdsToken);
        QVERIFY(payloads->payload().has_value());
        QVERIFY(world.alerts->alerts.isEmpty());
        QVERIFY(world.flushbar->messages.isEmpty());

        // The caller's rules.
        if (autoCatch && RequestFailureUi::forgetsLoginOn401(details, *auth)) {
            // Reached only when forgetsLoginOn401() returned true, and by then it has also cleared
            // the stored login and payload. With autoCatch false the && stops before the call, so
            // nothing is forgotten.
            if (defaultErrors) {
                world.alerts->showAlert(RequestFailureUi::loginLostAlert());
            } else {
                di::get<ToolsFlushbar>()->showError(RequestFailureUi::loginLostText());
            }
        }
        // Runs after the login alert on purpose, since the expected titles list the lost login
        // first and the server's text second. It also applies to the rows where nothing was
        // forgotten.
        if (defaultErrors) {
            if (auto alert = RequestFailureUi::alertFor(details)) {
                world.alerts->showAlert(*alert);
            }
        }

        // Example: without a token this is false && true, so there is still no login, while the
        // row with the rule switched off gives true && true and the login stays.
        QCOMPARE(auth->authData().has_value(), holdsToken && !cleared);
        QCOMPARE(payloads->payload().has_value(), !cleared);
        QCOMPARE(world.progress->openCount(), 0);
        const QString authTitle = QStringLiteral("Не удалось войти в аккаунт");
        QStringList titles;
        for (const auto &alert : world.alerts->alerts) {
            titles.append(alert.title);
        }
        QStringList bar;
        for (const auto &message : world.flushbar->messages) {
            bar.append(message.text);
        }
        if (cleared && defaultErrors) {
            // The authentication alert, then the default one with the server's text.
            QCOMPARE(titles, QStringList({authTitle, "Not authenticated"}));
        } else if (cleared) {
            QCOMPARE(bar, QStringList({authTitle}));
            QCOMPARE(world.flushbar->messages.first().color, QColor(0xE7, 0x4C, 0x3C));
            QVERIFY(titles.isEmpty());
        } else {
            // These rows may still hold the default alert with the server's text, so the check is
            // limited to the lost-login title being absent.
            QVERIFY(!titles.contains(authTitle));
            QVERIFY(bar.isEmpty());
        }
    }

    void failedRequestIsReportedAsAnEvent()
    {
        TestEnvironment env;
        BackendWorld world;
        world.login();
        // Queues the answer for the coming task request. Its body names the code "code" rather
        // than "error_code", and the report is still expected to find it.
        world.terminals.pushReply(FakeReply::json(500, R"({"detail":"boom","code":"E42"})"));
        TaskData task;
        task.method = QStringLiteral("guest_screen_subscribe");
        Request<TaskResponse> request([task] { return di::get<TerminalsRestClient>()->sendTask("plugin", task, "pos-1", true); });
        QCoro::waitFor(request.send());

        QCOMPARE(world.reporter->events.size(), 1);
        const FailedRequestReport &report = world.reporter->events.first();
        const QString url = world.terminals.baseUrl() + "/api/v1/terminals/pos-1/components/plugin/tasks";
        // The text is compared exactly, including the two spaces after the comma. The query is
        // part of this text, but is kept apart from the address in the request fields below.
        QCOMPARE(report.exceptionText, QStringLiteral("Failed POST %1?wait=true,  status code: 500").arg(url));
        QCOMPARE(report.mechanismType, QStringLiteral("HttpClientIntegration"));
        QCOMPARE(report.request.url, url);
        QCOMPARE(report.request.query, QStringLiteral("wait=true"));
        QCOMPARE(report.request.method, QStringLiteral("POST"));
        // The bearer token from login() must not reach the report: the header is listed, with its
        // value masked.
        QVERIFY(report.request.headers.contains(QPair<QString, QString>("Authorization", "***")));
        QVERIFY(report.request.body->startsWith(R"({"method":"guest_screen_subscribe")"));
        QCOMPARE(report.response.statusCode, 500);
        QCOMPARE(report.response.body, QStringLiteral(R"({"detail":"boom","code":"E42"})"));
        QVERIFY(report.response.bodySize);
        // The size counts the bytes of the JSON above: {"detail":"boom","code":"E42"} is 30
        // characters, all ASCII.
        QCOMPARE(*report.response.bodySize, 30);
        QCOMPARE(report.transaction, QStringLiteral("/api/v1/terminals/pos-1/components/plugin/tasks"));
        QCOMPARE(report.tags, (QList<QPair<QString, QString>>{{"error_message", "boom"}, {"error_code", "E42"}, {"status_code", "500"}}));
        // The HTTP integration left its breadcrumbs: the login and the failed task.
        QCOMPARE(world.reporter->breadcrumbs.size(), 2);
        QCOMPARE(world.reporter->breadcrumbs.last().statusCode, 500);
    }

    void reportLeavesOutLongBodies()
    {
        // The body is 5013 bytes: 11 before the filler, 5000 of filler and 2 after it. With
        // default options that is too long to be put into a report.
        const QByteArray longBody = "{\"detail\":\"" + QByteArray(5000, 'x') + "\"}";
        HttpResponse response = responseOf(500, longBody);
        // A negative length is no usable size, so bodySize has to stay empty rather than report
        // -1.
        response.headers.append({QByteArray("Content-Length"), QByteArray("-1")});
        const FailedRequestReport report = FailedRequestInterceptor().buildReport(response, "status 500");
        QVERIFY(!report.response.body);
        QVERIFY(!report.response.bodySize);
        // With wholeResponseBody the length limit does not apply and the full 5013 characters are
        // kept.
        const FailedRequestReport whole = FailedRequestInterceptor({.includeRequestBody = false, .wholeResponseBody = true})
                                              .buildReport(response, "status 500");
        QCOMPARE(whole.response.body->size(), longBody.size());
    }

    void internalErrorsAreLogged_data()
    {
        QTest::addColumn<bool>("programming");
        QTest::addColumn<QString>("logged");
        // The two log forms differ: a programming error has no type name after "Exception" and
        // ends with extra line breaks, while other errors name their type in brackets.
        QTest::newRow("programming error") << true << "RequestBase catchInternalError \n\nException[\nmapper bug\n]\n\n\n";
        QTest::newRow("other error") << false << "RequestBase catchInternalError \n\nException[std::runtime_error][\nmapper failed\n]";
    }

    void internalErrorsAreLogged()
    {
        QFETCH(bool, programming);
        QFETCH(QString, logged);
        TestEnvironment env;
        BackendWorld world;
        RequestBase<int> request([] { return failsWith(apiFailure(500)); }, std::make_shared<BrokenMapper>(programming));
        Trace trace;
        trace.attach(request);
        const auto details = QCoro::waitFor(request.send());
        QVERIFY(details.isError);
        QVERIFY(details.message);
        // The mapper threw before it could produce a RequestException, so errorApi is empty and
        // the failure is described by message alone. Both finishing handlers still run.
        QVERIFY(!details.errorApi);
        QCOMPARE(trace.calls, QStringList({"finishWithError", "finish"}));
        QVERIFY2(env.log().contains(logged), qPrintable(env.log().all()));
        QCOMPARE(world.reporter->exceptions.last().text, programming ? QStringLiteral("mapper bug") : QStringLiteral("mapper failed"));
    }

    void aFailingHandlerStopsNothing()
    {
        TestEnvironment env;
        BackendWorld world;
        Request<int> request([] { return succeeds(1); });
        QStringList calls;
        // This handler is registered first so that its exception comes before the other handlers.
        // The second one and finish must still run, the result stays a success, and the exception
        // shows up only in the log.
        request.onResponse([](const int &) { throw std::runtime_error("handler broke"); });
        request.onResponse([&](const int &) { calls.append("second"); });
        request.onFinish([&](const ResponseDetails<int> &) { calls.append("finish"); });
        const auto details = QCoro::waitFor(request.send());
        QVERIFY(!details.isError);
        QCOMPARE(calls, QStringList({"second", "finish"}));
        QVERIFY(env.log().contains("handler broke"));
    }

    void executorTextForm()
    {
        // Fields left unset are printed as null, the handler included, so the text shows at a
        // glance which filters an executor has.
        ErrorExecutor<RequestException> executor;
        executor.forCode = 404;
        executor.isDefault = true;
        QCOMPARE(executor.toString("RequestException"),
                 QStringLiteral("ErrorExecutor<RequestException> forCode[404] forKey[null] forKeyPart[null] forApiData[null] "
                                "forApiDataPart[null] displayText[null] displayTextProvider[null] isDefault[true] handler[null]"));
    }

    void outcomeFallsBackToAnUnknownError()
    {
        // Details with neither data nor an error must not pass for success. The label given to
        // outcome() is then the only hint at the origin, so it is quoted in the error text.
        ResponseDetails<int> empty;
        const auto outcome = Request<int>::outcome(empty, "Failed auth.getToken");
        QVERIFY(!outcome.isSuccess());
        QCOMPARE(outcome.error().toString(), QStringLiteral("Unknown error: \"Failed auth.getToken\""));
        QVERIFY(outcome.error().as<ApiUnknownError>());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated moc code has to be included
// here, after the definition.
GS_TEST_MAIN(TestRequest)
#include "test_request.moc"
