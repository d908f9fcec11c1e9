/*
 * Checks what the three REST clients put on the wire and how they report failure. Each test builds
 * a BackendWorld with fake token, terminals and payloads servers, takes a client from the service
 * registry, awaits one call and then inspects the request that the server recorded. Calls that
 * need a bearer token are preceded by world.login(), which must run first for the Authorization
 * header to appear. Failure tests capture the exception from the task and look at its type, status
 * or message.
 */
#include "core/api/auth_rest_client.h"
#include "core/api/payloads_rest_client.h"
#include "core/api/terminals_rest_client.h"
#include "core/services/service_auth.h"
#include "backend_world.h"
#include "support/di/service_registry.h"
#include "support/rest/http_error.h"
#include "test_support.h"
#include "test_main.h"

#include <QCoro/QCoroTask>
#include <QtTest>

namespace {

// The order of the two attributes matters, because the connect test compares the JSON body byte
// for byte.
ConnectData connectData()
{
    ConnectData data;
    data.attributes = {Attribute{QStringLiteral("Device.os"), QStringLiteral("windows")},
                       Attribute{QStringLiteral("Device.DeviceGuid"), QStringLiteral("gs-terminal-1")}};
    return data;
}

// Waits for the task and returns the HttpError it ended with, or nothing if there was none, so a
// call that succeeds fails the caller's QVERIFY. The task is moved in because QCoro tasks cannot
// be copied, and the word template is needed because the captured type depends on T.
template <class T>
std::optional<HttpError> httpErrorOf(QCoro::Task<T> task)
{
    return waitCaptured(std::move(task)).template errorAs<HttpError>();
}

} // namespace

// The recorded requests belong to the world of a single test or row, which is why the tests can
// read the first entry or expect a count of one without clearing anything.
class TestRestClients : public QObject {
    Q_OBJECT

private slots:
    // Has to take effect before the first world is built, hence the slot that Qt Test runs ahead
    // of all tests.
    void initTestCase() { qputenv("GUEST_SCREEN_KEYCHAIN", "off"); }

    void tokenRequestIsAFormPostOfThePasswordGrant()
    {
        TestEnvironment env;
        BackendWorld world;
        // The realm goes into the path and the user name into the form. The password contains
        // characters with a meaning in form data: an unescaped "+" would be read as a space, so
        // the expected body has it as %2B.
        const AuthData data = QCoro::waitFor(di::get<AuthRestClient>()->getToken(BackendWorld::kPassword, "master", "guest-screen-app"));
        QCOMPARE(data.accessToken, QStringLiteral("access-1"));
        QCOMPARE(data.refreshToken, QStringLiteral("refresh-1"));

        QCOMPARE(world.token.requests().size(), 1);
        const RecordedRequest &request = world.token.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QStringLiteral("/realms/master/protocol/openid-connect/token"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        // The password's "+", "/" and "#" survive the form encoding.
        QCOMPARE(request.body, QByteArray("grant_type=password&client_id=services-cli&username=guest-screen-app&password=S3rv%21ce%2BPass%2Fw0rd%23"));
        // This request is the one that obtains the token, so it must go out without a bearer
        // header.
        QVERIFY(!request.hasHeader("Authorization"));
    }

    void connectIsAPutWithTheBearerToken()
    {
        TestEnvironment env;
        BackendWorld world;
        world.login();
        // The arguments are not in path order: the component comes first and the terminal id last,
        // while the path has the terminal before the component. Swapping them would still compile.
        const ConnectResponse response = QCoro::waitFor(
            di::get<TerminalsRestClient>()->sendConnect("guest-screen-app", connectData(), "gs-terminal-1"));
        QCOMPARE(response.id, QStringLiteral("connection-7"));
        QCOMPARE(response.rabbitMqConfig.password, QStringLiteral("rabbit-secret-pw"));

        // login() obtains its token from another server, so the connect call has to be the only
        // request here.
        QCOMPARE(world.terminals.requests().size(), 1);
        const RecordedRequest &request = world.terminals.requests().first();
        QCOMPARE(request.method, QByteArray("PUT"));
        QCOMPARE(request.path, QStringLiteral("/api/v1/terminals/gs-terminal-1/components/guest-screen-app/connect"));
        QCOMPARE(request.query, QString());
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer access-1"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(request.body, QByteArray(R"({"attributes":[{"key":"Device.os","value":"windows"},{"key":"Device.DeviceGuid","value":"gs-terminal-1"}]})"));
    }

    void taskPathAndWaitQuery_data()
    {
        // The optional has three states, and "not given" differs from false: false is sent as
        // wait=false, while an empty optional leaves the query out altogether.
        QTest::addColumn<std::optional<bool>>("wait");
        QTest::addColumn<QString>("query");
        QTest::newRow("subscribe waits") << std::optional<bool>(true) << "wait=true";
        QTest::newRow("wait false") << std::optional<bool>(false) << "wait=false";
        QTest::newRow("no wait given") << std::optional<bool>() << "";
    }

    void taskPathAndWaitQuery()
    {
        QFETCH(std::optional<bool>, wait);
        QFETCH(QString, query);
        TestEnvironment env;
        BackendWorld world;
        world.login();
        const TaskResponse response =
            QCoro::waitFor(di::get<TerminalsRestClient>()->sendTask("plugin", FakeTerminalBackend::subscribeTask(), "pos-1", wait));
        QCOMPARE(response.status, 1);

        const RecordedRequest &request = world.terminals.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QStringLiteral("/api/v1/terminals/pos-1/components/plugin/tasks"));
        QCOMPARE(request.query, query);
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer access-1"));
        // The body is compared as exact bytes, so the order of the fields counts, and the empty
        // device_name has to be sent rather than dropped.
        QCOMPARE(request.body, QByteArray(R"({"method":"guest_screen_subscribe","relative_expiration":60,"payload":)"
                                          R"({"terminal_id":"gs-terminal-1","device_name":"","component_key":"guest-screen-app"}})"));
    }

    // In the second row "/" becomes %2F, "?" becomes %3F and "=" becomes %3D, while the dots stay.
    // Left unescaped, the slashes would add segments and the question mark would start a query.
    void payloadIsAGetByCode_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("path");
        QTest::newRow("digits") << "123456" << "/api/v1/payload/123456";
        // A typed code can never leave its path segment.
        QTest::newRow("slash and query characters") << "12/../34?x=1" << "/api/v1/payload/12%2F..%2F34%3Fx%3D1";
    }

    void payloadIsAGetByCode()
    {
        QFETCH(QString, code);
        QFETCH(QString, path);
        TestEnvironment env;
        BackendWorld world;
        // The payload is stored under the code as typed, whereas the expected path holds its
        // encoded form. The 90 given here comes back as secondsLeft.
        world.payloads.addPayload(code, FakePayloadService::samplePayload(90));
        world.login();
        const RootPayload payload = QCoro::waitFor(di::get<PayloadsRestClient>()->getPayload(code));
        QCOMPARE(payload.secondsLeft, 90);
        QCOMPARE(payload.payload.connection.componentName, QStringLiteral("plugin"));

        const RecordedRequest &request = world.payloads.requests().first();
        QCOMPARE(request.method, QByteArray("GET"));
        QCOMPARE(request.path, path);
        QCOMPARE(request.body, QByteArray());
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer access-1"));
    }

    void withoutATokenNoAuthorizationHeaderIsSent()
    {
        TestEnvironment env;
        BackendWorld world;
        // There is no login() before this call. The request is still sent, and the refusal comes
        // from the server as a 401, with a single recorded request showing that it was not
        // repeated.
        const auto error = httpErrorOf(di::get<PayloadsRestClient>()->getPayload("123456"));
        QVERIFY(error);
        QCOMPARE(error->statusCode(), 401);
        QCOMPARE(world.payloads.requests().size(), 1);
        QVERIFY(!world.payloads.requests().first().hasHeader("Authorization"));
        // No login data: no renewal was tried.
        QCOMPARE(world.token.requests().size(), 0);
    }

    void missingBaseUrlFailsWithAClearError_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::newRow("terminals") << "terminals_base_url";
        QTest::newRow("payloads") << "payloads_base_url";
        QTest::newRow("auth") << "auth_base_url";
    }

    void missingBaseUrlFailsWithAClearError()
    {
        QFETCH(QString, setting);
        TestEnvironment env;
        // Overrides just the setting named by the row; the branches below then call the client
        // that depends on it.
        BackendWorld world({{setting, QString()}});
        std::optional<HttpError> error;
        if (setting == QLatin1String("terminals_base_url")) {
            error = httpErrorOf(di::get<TerminalsRestClient>()->sendConnect("guest-screen-app", connectData(), "gs-1"));
        } else if (setting == QLatin1String("payloads_base_url")) {
            error = httpErrorOf(di::get<PayloadsRestClient>()->getPayload("1"));
        } else {
            error = httpErrorOf(di::get<AuthRestClient>()->getToken(BackendWorld::kPassword, "master", "guest-screen-app"));
        }
        QVERIFY(error);
        // A missing address is reported through the same HttpError type as other transport
        // failures, so callers need no special case, and the message names the setting to fill in.
        QCOMPARE(error->type(), HttpError::Type::InvalidUrl);
        QVERIFY2(error->message().contains(QStringLiteral("the setting ") + setting + QStringLiteral(" is not configured")),
                 qPrintable(error->message()));
        QVERIFY(env.log().contains(QStringLiteral("Exception [HttpError.invalidUrl]")));
    }

    void responseWithoutABodyIsAnError()
    {
        TestEnvironment env;
        BackendWorld world;
        world.login();
        // The status is 200, so the HTTP layer sees no failure and the error arises when the body
        // is decoded. That is why the next line looks for JsonDecodeError and cannot use
        // httpErrorOf().
        world.payloads.pushReply(FakeReply::json(200, QByteArray()));
        const auto error = waitCaptured(di::get<PayloadsRestClient>()->getPayload("1")).errorAs<JsonDecodeError>();
        QVERIFY(error);
        QCOMPARE(QString::fromUtf8(error->what()), QStringLiteral("the response has no body"));
    }
};

// The moc output is included after the class because Q_OBJECT is used in a .cpp file.
GS_TEST_MAIN(TestRestClients)
#include "test_rest_clients.moc"
