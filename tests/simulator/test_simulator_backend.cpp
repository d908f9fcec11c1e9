/*
 * Runs the simulator as a real HTTP server and checks it from two sides: through the guest
 * screen's own clients and services, and through raw requests where the exact status, header or
 * body matters. A test first builds its TestEnvironment, then the SimulatorTestWorld, and, when it
 * needs the screen's services, a BackendWorld whose settings carry the simulator's address; those
 * services are then taken from the registry with di::get. Requests that need a token come after
 * login() or carry one from world.token(). Results are read back from three places: the answer
 * itself, the simulator's own state (tokens, plugin, player, control status) and the recording
 * broker channel, which shows declared queues and published messages without a broker.
 * Table-driven tests pair a slot with a _data slot of the same name.
 */
#include "core/api/payloads_rest_client.h"
#include "core/api/terminals_rest_client.h"
#include "core/services/service_auth.h"
#include "backend_world.h"
#include "simulator_test_world.h"
#include "support/di/service_registry.h"
#include "support/rest/http_error.h"
#include "support/time/iso_timestamp.h"
#include "test_support.h"
#include "test_main.h"

#include <QCoro/QCoroTask>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// One id serves as the Device.DeviceGuid attribute and as the screen named in the subscribe task.
// Several expectations spell it out, such as the queue screen-7-guest-screen-app, so changing it
// here means changing those too.
const QString kScreenId = QStringLiteral("screen-7");

// The guest screen's own clients and services, pointed at the simulator.
QHash<QString, QString> screenSettings(const SimulatorTestWorld &world)
{
    // Authorization, terminals and payloads share one base address because the simulator answers
    // for all three. The address is read from the running simulator, so the world has to exist
    // before these settings are built.
    const QString base = world.simulator->baseUrl();
    return {{QStringLiteral("auth_base_url"), base},
            {QStringLiteral("terminals_base_url"), base},
            {QStringLiteral("payloads_base_url"), base},
            {QStringLiteral("service_password"), SimulatorTestWorld::kPassword}};
}

// A fresh but equal value on each call, so a test can send one copy and compare the answer with
// another.
ConnectData connectData()
{
    ConnectData data;
    data.attributes = {Attribute{QStringLiteral("Device.os"), QStringLiteral("windows")},
                       Attribute{QStringLiteral("Device.DeviceGuid"), kScreenId}};
    return data;
}

// The defaults make a subscribe task the simulator accepts; a test overrides just the part it
// wants to be wrong. The screen goes into the payload, while the plugin terminal that receives the
// task is a separate argument of sendTask, so the two ids must not be mixed up.
TaskData task(const QString &method = QStringLiteral("guest_screen_subscribe"), const QString &screen = kScreenId,
              const QString &componentKey = QStringLiteral("guest-screen-app"))
{
    TaskData data;
    data.method = method;
    data.relativeExpiration = 60;
    data.payload.terminalId = screen;
    data.payload.deviceName = QStringLiteral("Касса у окна");
    data.payload.componentKey = componentKey;
    return data;
}

// Runs a task that is expected to fail and gives the HTTP status of its error. Success, an error
// of another kind and an HttpError without a status all come out as nullopt, so comparing with
// std::optional<int>(404) fails in each of these cases instead of passing by accident.
template <class T>
std::optional<int> failedStatus(QCoro::Task<T> task)
{
    // QCoro tasks can be moved but not copied, hence std::move. The word template is required
    // because the type of the captured outcome depends on T.
    const auto error = waitCaptured(std::move(task)).template errorAs<HttpError>();
    return error ? error->statusCode() : std::nullopt;
}

// Builds the body of a token request. Each value is percent-encoded since the test password holds
// a space, '+', '/' and '#': a bare '+' in a form means a space, so it has to travel as %2B to
// arrive unchanged.
QByteArray form(const QString &grant, const QString &client, const QString &user, const QString &password)
{
    return "grant_type=" + QUrl::toPercentEncoding(grant) + "&client_id=" + QUrl::toPercentEncoding(client)
        + "&username=" + QUrl::toPercentEncoding(user) + "&password=" + QUrl::toPercentEncoding(password);
}

} // namespace

// Each test slot builds its own world, so token numbers, connect counts and subscriptions start
// from zero and the slots do not depend on their order. The two tests that advance env.clock()
// construct TestEnvironment with its default argument, unlike those that pass false.
class TestSimulatorBackend : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this once before the first test, so the variable is set before any slot
    // creates the screen's services.
    void initTestCase() { qputenv("GUEST_SCREEN_KEYCHAIN", "off"); }

    void theScreenLogsIn()
    {
        TestEnvironment env(false);
        SimulatorTestWorld world;
        BackendWorld screen(screenSettings(world));
        const Outcome<AuthData> outcome = waitTask(di::get<ServiceAuth>()->getNewToken(false));
        QVERIFY2(outcome.isSuccess(), qPrintable(outcome.error().toString()));
        QCOMPARE(outcome.value().tokenType, QStringLiteral("Bearer"));
        QCOMPARE(outcome.value().expiresIn, 300);
        // The token is checked against the issuer inside the simulator, which proves that the
        // screen holds the very token that was issued and not just some non-empty text.
        QCOMPARE(world.simulator->tokens().check(outcome.value().accessToken), TokenIssuer::Verdict::valid);
        QCOMPARE(world.simulator->tokens().issuedCount(), 1);
        // The log names the token by its number, its user and its lifetime. The two checks below
        // hold the other half of that rule: neither the password nor the token itself may appear
        // in any log line.
        QVERIFY(env.log().contains(QStringLiteral("Выдан токен №1 пользователю [guest-screen-app], действует [300] сек")));
        QVERIFY(!env.log().all().contains(SimulatorTestWorld::kPassword));
        QVERIFY(!env.log().all().contains(outcome.value().accessToken));
    }

    // Each row changes one thing about the accepted request in the first row, so a failure points
    // at the check concerned. Wrong realm, client, user or password give 401 with invalid_grant; a
    // request that is malformed or asks for another kind of grant gives 400.
    void theTokenEndpointChecksTheGrant_data()
    {
        QTest::addColumn<QString>("realm");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        const QString password = SimulatorTestWorld::kPassword;
        const QByteArray formType = "application/x-www-form-urlencoded";
        QTest::newRow("the account") << "master" << form("password", "services-cli", "guest-screen-app", password) << formType
                                     << 200 << "";
        // The media type has to be recognised with its parameters: a charset after the semicolon
        // must not turn the form into an unsupported body.
        QTest::newRow("form type with charset") << "master" << form("password", "services-cli", "guest-screen-app", password)
                                                << QByteArray("application/x-www-form-urlencoded; charset=UTF-8") << 200
                                                << "";
        QTest::newRow("wrong password") << "master" << form("password", "services-cli", "guest-screen-app", "guess")
                                        << formType << 401 << "invalid_grant";
        // The right password is a prefix of this one, so a comparison that stops at the end of the
        // configured password would wrongly accept it.
        QTest::newRow("password with one character more")
            << "master" << form("password", "services-cli", "guest-screen-app", password + "x") << formType << 401
            << "invalid_grant";
        QTest::newRow("empty password") << "master" << form("password", "services-cli", "guest-screen-app", "") << formType
                                        << 401 << "invalid_grant";
        QTest::newRow("wrong realm") << "other" << form("password", "services-cli", "guest-screen-app", password) << formType
                                     << 401 << "invalid_grant";
        QTest::newRow("wrong client") << "master" << form("password", "admin-cli", "guest-screen-app", password) << formType
                                      << 401 << "invalid_grant";
        QTest::newRow("wrong user") << "master" << form("password", "services-cli", "admin", password) << formType << 401
                                    << "invalid_grant";
        QTest::newRow("another grant") << "master" << form("refresh_token", "services-cli", "guest-screen-app", password)
                                       << formType << 400 << "unsupported_grant_type";
        // The body starts grant_type=password&grant_type=password. Both values are the accepted
        // one and the rest is correct, so the repetition alone causes the 400.
        QTest::newRow("a grant given twice")
            << "master" << "grant_type=password&" + form("password", "services-cli", "guest-screen-app", password) << formType
            << 400 << "invalid_request";
        QTest::newRow("JSON instead of a form")
            << "master" << QByteArray("{\"grant_type\":\"password\"}") << QByteArray("application/json") << 400
            << "invalid_request";
    }

    void theTokenEndpointChecksTheGrant()
    {
        QFETCH(QString, realm);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(int, status);
        QFETCH(QString, error);
        TestEnvironment env(false);
        SimulatorTestWorld world;
        const HttpAnswer answer = httpRequest(
            "POST", world.url(QStringLiteral("/realms/%1/protocol/openid-connect/token").arg(realm)), body,
            {{"Content-Type", contentType}});
        QCOMPARE(answer.status, status);
        // An accepted row must give both tokens in the shape the screen's own AuthData reads. A
        // refused row must give the named error and leave the issue counter at 0, so a token made
        // before the check failed would be noticed.
        if (status == 200) {
            const AuthData data = AuthData::fromJson(answer.json());
            QVERIFY(!data.accessToken.isEmpty());
            QVERIFY(!data.refreshToken.isEmpty());
        } else {
            QCOMPARE(QString::fromStdString(answer.json()["error"].get<std::string>()), error);
            QCOMPARE(world.simulator->tokens().issuedCount(), 0);
        }
        // Holds for refused requests as well. The row with one character more contains the real
        // password as its beginning, so logging that wrong guess would fail here too.
        QVERIFY(!env.log().all().contains(SimulatorTestWorld::kPassword));
    }

    // An unset password must refuse everybody. The request sends an empty password on purpose: a
    // plain comparison would find it equal to the cleared setting and issue a token. The log line
    // tells whoever runs the simulator why logins fail.
    void withoutAPasswordNoTokenIsIssued()
    {
        TestEnvironment env(false);
        SimulatorSettings settings = SimulatorTestWorld::defaultSettings();
        settings.servicePassword.clear();
        SimulatorTestWorld world(settings);
        const HttpAnswer answer = httpRequest("POST", world.url(QStringLiteral("/realms/master/protocol/openid-connect/token")),
                                              form("password", "services-cli", "guest-screen-app", ""),
                                              {{"Content-Type", "application/x-www-form-urlencoded"}});
        QCOMPARE(answer.status, 401);
        QVERIFY(env.log().contains(QStringLiteral("Пароль сервисной учётной записи не задан")));
    }

    void theTokenEndpointTakesOnlyPost()
    {
        TestEnvironment env(false);
        SimulatorTestWorld world;
        QCOMPARE(httpRequest("GET", world.url(QStringLiteral("/realms/master/protocol/openid-connect/token"))).status, 405);
    }

    void connectDeclaresTheQueueAndAnswersBrokerAndConfiguration()
    {
        TestEnvironment env(false);
        SimulatorTestWorld world;
        BackendWorld screen(screenSettings(world));
        // Connect is refused with 401 without a token, so the screen logs in first. This is also
        // the one token that tokens_issued counts further down.
        screen.login();
        const ConnectResponse response =
            waitTask(di::get<TerminalsRestClient>()->sendConnect(QStringLiteral("guest-screen-app"), connectData(), kScreenId));
        // The queue name is the screen id, a hyphen and the component: screen-7 and
        // guest-screen-app give screen-7-guest-screen-app. Comparing the whole list also proves
        // that one connect declares one queue.
        QCOMPARE(world.broker->declared, QStringList{QStringLiteral("screen-7-guest-screen-app")});
        // The recording channel opens no connection, so these checks concern just what the screen
        // is told to use. The port is text here, not a number.
        QCOMPARE(response.rabbitMqConfig.host, QStringLiteral("127.0.0.1"));
        QCOMPARE(response.rabbitMqConfig.port, QStringLiteral("5999"));
        QCOMPARE(response.rabbitMqConfig.vhost, QStringLiteral("/"));
        QCOMPARE(response.rabbitMqConfig.user, QStringLiteral("screen-user"));
        QCOMPARE(response.rabbitMqConfig.password, QStringLiteral("screen-broker-secret"));
        QCOMPARE(response.config.data->sessionTimeoutMinutes, std::optional<qint64>(10));
        QCOMPARE(response.config.data->settingsPin, std::optional<QString>(SimulatorTestWorld::kPin));
        // The attributes must come back as they were sent, and a first connect carries no tasks.
        QCOMPARE(response.attributes, connectData().toJson()["attributes"]);
        QCOMPARE(response.tasks, Json::array());
        QCOMPARE(response.number, 1);
        QCOMPARE(world.simulator->control().status()["tokens_issued"].get<int>(), 1);
        // Connects are counted per screen, keyed by the screen id.
        QCOMPARE(world.simulator->control().status()["connects"], (Json{{"screen-7", 1}}));
        QVERIFY(env.log().contains(
            QStringLiteral("Connect экрана terminalId[screen-7] №1: очередь[screen-7-guest-screen-app] объявлена, "
                           "атрибуты[Device.os=windows, Device.DeviceGuid=screen-7]")));
        // The broker password has to reach the screen in the answer but must stay out of the log.
        QVERIFY(!env.log().all().contains(QStringLiteral("screen-broker-secret")));
    }

    // The token column holds a keyword and not a token: valid fetches a real one, made-up sends an
    // invented one, and none sends no Authorization header. A real token cannot be put in the
    // table because the simulator that issues it is built later, once for each row.
    void connectRefusesWhatTheBackendWould_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("brokerRefuses");
        QTest::addColumn<int>("status");
        const QString connect = QStringLiteral("/api/v1/terminals/screen-7/components/guest-screen-app/connect");
        const QByteArray body = JsonText::dumpUtf8(connectData().toJson());
        QTest::newRow("without token") << QByteArray("PUT") << connect << "none" << body << false << 401;
        QTest::newRow("with a made-up token") << QByteArray("PUT") << connect << "made-up" << body << false << 401;
        QTest::newRow("another component") << QByteArray("PUT")
                                           << "/api/v1/terminals/screen-7/components/kitchen-app/connect" << "valid"
                                           << body << false << 404;
        // Correct JSON of the wrong shape and text that is not JSON at all get the same 422.
        QTest::newRow("a body that is no ConnectData") << QByteArray("PUT") << connect << "valid"
                                                       << QByteArray("{\"attributes\": 5}") << false << 422;
        QTest::newRow("a body that is no JSON") << QByteArray("PUT") << connect << "valid" << QByteArray("attributes")
                                                << false << 422;
        // Nothing is wrong with this request; the failing broker alone makes it a 503.
        QTest::newRow("a broker that refuses the queue") << QByteArray("PUT") << connect << "valid" << body << true << 503;
        QTest::newRow("connect by POST") << QByteArray("POST") << connect << "valid" << body << false << 405;
    }

    void connectRefusesWhatTheBackendWould()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, token);
        QFETCH(QByteArray, body);
        QFETCH(bool, brokerRefuses);
        QFETCH(int, status);
        TestEnvironment env(false);
        SimulatorTestWorld world;
        // The refusal has to be set before the request goes out, since the channel returns
        // whatever declareResult holds at the moment of the call.
        if (brokerRefuses) {
            world.broker->declareResult = BrokerResult::failed(QStringLiteral("connection refused"));
        }
        HttpHeaders headers{{"Content-Type", "application/json"}};
        if (token == QLatin1String("valid")) {
            headers += world.bearer(world.token());
        } else if (token == QLatin1String("made-up")) {
            headers += world.bearer(QStringLiteral("sim-access-made-up"));
        }
        const HttpAnswer answer = httpRequest(method, world.url(path), body, headers);
        QCOMPARE(answer.status, status);
        // Each refusal, whatever its status, carries a JSON body with a detail field, and a 401
        // also names the Bearer scheme in its header.
        QVERIFY(answer.json().contains("detail"));
        if (status == 401) {
            QCOMPARE(answer.header("WWW-Authenticate"), QByteArray("Bearer"));
        }
        // Connecting does not subscribe a screen, so the list stays empty even in the row that
        // gets as far as the broker.
        QVERIFY(world.simulator->control().status()["subscriptions"].empty());
        // The 503 row is left out because the recording channel notes the queue before it returns
        // the failure. In the other rows the request must be refused before the broker is touched.
        if (status != 503) {
            QVERIFY(world.broker->declared.isEmpty());
        }
    }

    // A token lives for the configured time; then the backend answers 401 and the screen's
    // own renewal gets a new token and repeats the request.
    void anExpiredTokenIsRenewedByTheScreen()
    {
        TestEnvironment env;
        SimulatorTestWorld world;
        BackendWorld screen(screenSettings(world));
        screen.login();
        const QString first = di::get<ServiceAuth>()->authData()->accessToken;
        // Tokens live 300 seconds, so 301 is just past the end. The clock is moved instead of
        // waiting, and the next check confirms that the simulator sees the token as expired before
        // the screen uses it.
        env.clock().advance(301s);
        QCOMPARE(world.simulator->tokens().check(first), TokenIssuer::Verdict::expired);
        // One call from the test covers the whole exchange: the old token is answered with 401,
        // the screen fetches token number 2 and repeats the task, and the caller sees just the
        // successful response.
        const TaskResponse response = waitTask(di::get<TerminalsRestClient>()->sendTask(
            world.simulator->plugin().componentName(), task(), world.simulator->plugin().terminalId(), true));
        QCOMPARE(response.status, 1);
        QCOMPARE(world.simulator->tokens().issuedCount(), 2);
        QVERIFY(di::get<ServiceAuth>()->authData()->accessToken != first);
        QVERIFY(env.log().contains(QStringLiteral("401 для POST /api/v1/terminals/")));
        QVERIFY(env.log().contains(QStringLiteral(": Token expired")));
    }

    void subscribeAnswersTheCurrentContextAndStartsTheMessages()
    {
        TestEnvironment env(false);
        SimulatorTestWorld world;
        BackendWorld screen(screenSettings(world));
        screen.login();
        PosSimulator &simulator = *world.simulator;
        // Two steps are played before anyone subscribes. They change the plugin's context but
        // publish nothing, as there is no queue to send to yet.
        QVERIFY(simulator.player().playNext());
        QVERIFY(simulator.player().playNext());
        QVERIFY(world.broker->published.isEmpty());

        const TaskResponse response = waitTask(di::get<TerminalsRestClient>()->sendTask(
            simulator.plugin().componentName(), task(), simulator.plugin().terminalId(), true));
        QCOMPARE(response.status, 1);
        QCOMPARE(response.method, QStringLiteral("guest_screen_subscribe"));
        QCOMPARE(response.terminalId, simulator.plugin().terminalId());
        QCOMPARE(response.componentKey, simulator.plugin().componentName());
        // The task's payload is echoed back unchanged, while the context travels separately in
        // result.
        QCOMPARE(response.payload, std::optional<Json>(task().payload.toJson()));
        QVERIFY(response.result.has_value());
        // A screen that subscribes late missed the first two steps, so the answer has to hold the
        // state they left behind: the same context as the plugin's, with the order already opened.
        const AppContext context = AppContext::fromJson(*response.result);
        QCOMPARE(context, simulator.plugin().context());
        QCOMPARE(context.orderOpened, std::optional<bool>(true));
        QVERIFY(IsoTimestamp::parse(response.createdAt).has_value());

        // The third step is the first one after the subscription and gives exactly one message. No
        // connect was made in this test, so the screen id in the queue name can only come from the
        // subscribe task.
        QVERIFY(simulator.player().playNext());
        QCOMPARE(world.broker->published.size(), 1);
        QCOMPARE(world.broker->published.first().first, QStringLiteral("screen-7-guest-screen-app"));
        const Json status = simulator.control().status();
        QCOMPARE(status["subscriptions"][0]["terminal_id"].get<std::string>(), std::string("screen-7"));
        QCOMPARE(status["subscriptions"][0]["device_name"].get<std::string>(), std::string("Касса у окна"));
        QCOMPARE(status["subscriptions"][0]["active"].get<bool>(), true);
    }

    // The first row shows that not waiting changes the answer and not the effect: status 0 and no
    // result, yet the screen is subscribed. The others are answered with status 2 and a message,
    // and subscribe nobody. These are still successful HTTP answers, since sendTask returns a
    // response for them.
    void otherTasksAreAnsweredByTheirStatus_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("componentKey");
        QTest::addColumn<bool>("wait");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("subscribed");
        QTest::newRow("not waited for") << "guest_screen_subscribe" << "screen-7" << "guest-screen-app" << false << 0 << ""
                                        << true;
        QTest::newRow("another method") << "ping" << "screen-7" << "guest-screen-app" << true << 2
                                        << "Unsupported task method: ping" << false;
        QTest::newRow("no screen named") << "guest_screen_subscribe" << "" << "guest-screen-app" << true << 2
                                         << "The subscribe task names no guest screen" << false;
        QTest::newRow("another component") << "guest_screen_subscribe" << "screen-7" << "kitchen-app" << true << 2
                                           << "The subscribe task names no guest screen" << false;
    }

    void otherTasksAreAnsweredByTheirStatus()
    {
        QFETCH(QString, method);
        QFETCH(QString, screen);
        QFETCH(QString, componentKey);
        QFETCH(bool, wait);
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(bool, subscribed);
        TestEnvironment env(false);
        SimulatorTestWorld world;
        BackendWorld screenWorld(screenSettings(world));
        screenWorld.login();
        PluginState &plugin = world.simulator->plugin();
        const TaskResponse response = waitTask(di::get<TerminalsRestClient>()->sendTask(
            plugin.componentName(), task(method, screen, componentKey), plugin.terminalId(), wait));
        QCOMPARE(response.status, status);
        // A row without a message expects no result at all; the others find the reason in the
        // message field of the result.
        if (message.isEmpty()) {
            QVERIFY(!response.result.has_value());
        } else {
            QCOMPARE(QString::fromStdString((*response.result)["message"].get<std::string>()), message);
        }
        QCOMPARE(plugin.subscriptions().active().size(), subscribed ? 1 : 0);
    }

    // One flag picks which half of the address is wrong; the test keeps the other half correct, so
    // each half is shown to be checked by itself.
    void tasksForAnotherPluginAreNotFound_data()
    {
        QTest::addColumn<bool>("otherTerminal");
        QTest::newRow("another terminal") << true;
        QTest::newRow("another component") << false;
    }

    void tasksForAnotherPluginAreNotFound()
    {
        QFETCH(bool, otherTerminal);
        TestEnvironment env(false);
        SimulatorTestWorld world;
        BackendWorld screen(screenSettings(world));
        screen.login();
        PluginState &plugin = world.simulator->plugin();
        // With true the component is right and the terminal is other-terminal; with false the
        // terminal is right and the component is other-plugin. The task itself is a valid
        // subscribe in both cases, so the 404 comes from the address.
        const auto status = failedStatus(di::get<TerminalsRestClient>()->sendTask(
            otherTerminal ? plugin.componentName() : QStringLiteral("other-plugin"), task(),
            otherTerminal ? QStringLiteral("other-terminal") : plugin.terminalId(), true));
        QCOMPARE(status, std::optional<int>(404));
        // Looks at all subscriptions and not just the active ones, so even an inactive leftover of
        // the refused task would be found.
        QVERIFY(plugin.subscriptions().all().isEmpty());
    }

    // A plugin on several POS terminals (a chain's screens on one backend): each terminal has
    // a launch payload of its own in the state folder and takes the subscribe tasks addressed
    // to it.
    void everyPluginTerminalTakesTasksAndHasItsPayload()
    {
        TestEnvironment env(false);
        // Declared before the world, so it is destroyed after it and the folder outlives the
        // simulator that uses it.
        QTemporaryDir state;
        SimulatorSettings settings = SimulatorTestWorld::defaultSettings();
        settings.pluginTerminals = 3;
        settings.stateDir = state.path();
        SimulatorTestWorld world(settings);
        BackendWorld screen(screenSettings(world));
        screen.login();
        PluginState &plugin = world.simulator->plugin();
        QSet<QString> terminals;
        // Payload files and launchPayload() both count from 1. Each terminal is then addressed
        // with the id read from its own file, the way a screen started from that file would do it.
        for (int number = 1; number <= 3; ++number) {
            QFile file(state.filePath(QStringLiteral("launch_payload_%1.json").arg(number)));
            QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
            const PayloadData payload = PayloadData::fromJson(Json::parse(file.readAll().toStdString()));
            QCOMPARE(payload, world.simulator->launchPayload(number));
            terminals.insert(payload.connection.terminalId);
            const TaskResponse response = waitTask(di::get<TerminalsRestClient>()->sendTask(
                plugin.componentName(), task(), payload.connection.terminalId, true));
            QCOMPARE(response.status, 1);
            QCOMPARE(response.terminalId, payload.connection.terminalId);
            // The context names the terminal it comes from, as the screen checks.
            QCOMPARE(AppContext::fromJson(*response.result).terminalId, std::optional<QString>(payload.connection.terminalId));
        }
        // The set drops duplicates, so three entries mean that the three terminals have different
        // ids. The id from plugin.terminalId() must be one of them.
        QCOMPARE(terminals.size(), 3);
        QVERIFY(terminals.contains(plugin.terminalId()));
        // Number 4 is one past the configured three. launchPayload(4) still yields a terminal id
        // to try, but no file is written for it and tasks sent to it are not found.
        QVERIFY(!QFile::exists(state.filePath(QStringLiteral("launch_payload_4.json"))));
        QCOMPARE(failedStatus(di::get<TerminalsRestClient>()->sendTask(plugin.componentName(), task(),
                                                                      world.simulator->launchPayload(4).connection.terminalId, true)),
                 std::optional<int>(404));
    }

    void aCodeGivesTheLaunchPayload()
    {
        TestEnvironment env(false);
        SimulatorTestWorld world;
        BackendWorld screen(screenSettings(world));
        screen.login();
        const RootPayload payload = waitTask(di::get<PayloadsRestClient>()->getPayload(QStringLiteral("123456")));
        QCOMPARE(payload.secondsLeft, 600);
        // The payload fetched by code equals the one launchPayload() gives without a number, which
        // is that of the plugin's terminalId().
        QCOMPARE(payload.payload, world.simulator->launchPayload());
        QCOMPARE(payload.payload.connection.terminalId, world.simulator->plugin().terminalId());
        // An unknown code is a 404. The second one contains a space and a slash, characters with a
        // meaning of their own in a URL, and must end in the same ordinary answer.
        QCOMPARE(failedStatus(di::get<PayloadsRestClient>()->getPayload(QStringLiteral("000000"))), std::optional<int>(404));
        QCOMPARE(failedStatus(di::get<PayloadsRestClient>()->getPayload(QStringLiteral("12 34/56"))), std::optional<int>(404));
    }

    // The same code succeeds for a logged-in screen in the test above, so here the missing token
    // alone explains the 401.
    void aCodeNeedsAToken()
    {
        TestEnvironment env(false);
        SimulatorTestWorld world;
        QCOMPARE(httpRequest("GET", world.url(QStringLiteral("/api/v1/payload/123456"))).status, 401);
    }

    void theControlsDriveThePlayer()
    {
        TestEnvironment env(false);
        SimulatorSettings settings = SimulatorTestWorld::defaultSettings();
        settings.scenarios = testDataPath(QStringLiteral("simulator/short.scenario.json"));
        // With looping on, the scenario would start again after its last step and the 409 below
        // would not come.
        settings.loop = false;
        SimulatorTestWorld world(settings);
        const HttpAnswer status = httpRequest("GET", world.url(QStringLiteral("/simulator/status")));
        QCOMPARE(status.status, 200);
        QCOMPARE(status.json()["player"]["played"].get<int>(), 0);
        QCOMPARE(status.json()["player"]["scenario"].get<std::string>(), std::string("Короткий"));

        const HttpAnswer next = httpRequest("POST", world.url(QStringLiteral("/simulator/next")));
        // The control calls answer with the player's state, so the effect of a step, a pause or a
        // resume can be read from the same answer.
        QCOMPARE(next.status, 200);
        QCOMPARE(next.json()["player"]["played"].get<int>(), 1);
        QCOMPARE(next.json()["player"]["step"].get<std::string>(), std::string("Заказ"));
        QCOMPARE(httpRequest("POST", world.url(QStringLiteral("/simulator/pause"))).json()["player"]["paused"].get<bool>(),
                 true);
        QCOMPARE(httpRequest("POST", world.url(QStringLiteral("/simulator/resume"))).json()["player"]["paused"].get<bool>(),
                 false);
        // One step was played above and five more follow, which makes six accepted calls; the
        // seventh finds nothing left and gets 409. Changing the number of steps in
        // short.scenario.json changes this count.
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(httpRequest("POST", world.url(QStringLiteral("/simulator/next"))).status, 200);
        }
        QCOMPARE(httpRequest("POST", world.url(QStringLiteral("/simulator/next"))).status, 409);
        // A known action with the wrong method is 405, an unknown action is 404.
        QCOMPARE(httpRequest("GET", world.url(QStringLiteral("/simulator/next"))).status, 405);
        QCOMPARE(httpRequest("POST", world.url(QStringLiteral("/simulator/rewind"))).status, 404);
    }

    void anOutagePlaysForItsLengthThenEnds_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("during");
        QTest::addColumn<int>("after");
        QTest::addColumn<QString>("statusKey");
        // Without a token the backend answers 401; with the account the token endpoint answers 200.
        QTest::newRow("backend 500") << "fail-backend" << "/api/v1/terminals/t/components/c/tasks" << 500 << 401
                                     << "backend_failing";
        QTest::newRow("token refusal") << "refuse-tokens" << "/realms/master/protocol/openid-connect/token" << 401 << 200
                                       << "tokens_refused";
    }

    void anOutagePlaysForItsLengthThenEnds()
    {
        QFETCH(QString, action);
        QFETCH(QString, path);
        QFETCH(int, during);
        QFETCH(int, after);
        QFETCH(QString, statusKey);
        TestEnvironment env;
        SimulatorTestWorld world;
        // Sends the same correct token form to either path. The tasks path refuses it with 401 for
        // want of a token, which is enough to tell a working backend from one that plays an
        // outage.
        const auto probe = [&] {
            return httpRequest("POST", world.url(path), form("password", "services-cli", "guest-screen-app", SimulatorTestWorld::kPassword),
                               {{"Content-Type", "application/x-www-form-urlencoded"}})
                .status;
        };
        const std::string key = statusKey.toStdString();
        // The normal answer is taken before the outage too, so the later checks prove a change and
        // a return and not a state that was there all along.
        QCOMPARE(probe(), after);
        const HttpAnswer started = httpRequest("POST", world.url(QStringLiteral("/simulator/%1?seconds=20").arg(action)));
        QCOMPARE(started.status, 200);
        QCOMPARE(started.json()[key].get<bool>(), true);
        QCOMPARE(probe(), during);
        // The outage covers the seconds from 0 up to but not including 20: at 19 the probe still
        // fails, and one second later it gets the normal answer again.
        env.clock().advance(19s);
        QCOMPARE(probe(), during);
        env.clock().advance(1s);
        QCOMPARE(probe(), after);
        QCOMPARE(httpRequest("GET", world.url(QStringLiteral("/simulator/status"))).json()[key].get<bool>(), false);
        // In the token row the probes before and after the outage each get a token and the two
        // during it get none, which makes 2. The backend row does not touch the token endpoint, so
        // its count stays 0.
        QVERIFY(world.simulator->tokens().issuedCount() == (after == 200 ? 2 : 0));
    }

    // The rows mark the limits of the length: 0 and 3601 are refused with 422, 3600 is accepted. A
    // missing length is refused as well and not replaced by a default.
    void anOutageNeedsItsLength_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("pathAndQuery");
        QTest::addColumn<int>("status");
        QTest::newRow("no length") << QByteArray("POST") << "/simulator/fail-backend" << 422;
        QTest::newRow("zero") << QByteArray("POST") << "/simulator/refuse-tokens?seconds=0" << 422;
        QTest::newRow("not a number") << QByteArray("POST") << "/simulator/fail-backend?seconds=ten" << 422;
        QTest::newRow("over an hour") << QByteArray("POST") << "/simulator/refuse-tokens?seconds=3601" << 422;
        QTest::newRow("an hour") << QByteArray("POST") << "/simulator/refuse-tokens?seconds=3600" << 200;
        QTest::newRow("GET") << QByteArray("GET") << "/simulator/fail-backend?seconds=5" << 405;
    }

    void anOutageNeedsItsLength()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, pathAndQuery);
        QFETCH(int, status);
        TestEnvironment env;
        SimulatorTestWorld world;
        QCOMPARE(httpRequest(method, world.url(pathAndQuery)).status, status);
        const Json state = httpRequest("GET", world.url(QStringLiteral("/simulator/status"))).json();
        // An outage flag may be set exactly when the request was accepted. A refused one must
        // leave both kinds of outage off, even though it named a valid action.
        QCOMPARE(state["backend_failing"].get<bool>() || state["tokens_refused"].get<bool>(), status == 200);
    }

    void unknownPathsAreNotFound()
    {
        TestEnvironment env(false);
        SimulatorTestWorld world;
        // The path resembles the real one but for its version, and still gets a JSON answer with a
        // detail field, like the other refusals.
        const HttpAnswer answer = httpRequest("GET", world.url(QStringLiteral("/api/v2/terminals")));
        QCOMPARE(answer.status, 404);
        QCOMPARE(answer.json()["detail"].get<std::string>(), std::string("Not Found"));
    }
};

// Q_OBJECT is used in a source file here, so the code moc generates for the class has to be
// included after it; without that include the test does not link.
GS_TEST_MAIN(TestSimulatorBackend)
#include "test_simulator_backend.moc"
