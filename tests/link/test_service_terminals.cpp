// The terminal link's registration: terminal id, connect attributes, subscribe outcomes, the
// subscription check and its failure cycle, settings PIN, clear and disposal. The backend is the
// HTTP fake on loopback; time runs on the virtual clock. No broker is involved here.

#include "core/dialogs/request_failure_ui.h"
#include "core/models/errors/failed_subscribe_error.h"
#include "core/services/link_registrations.h"
#include "core/services/service_app_context.h"
#include "core/services/service_connection_health.h"
#include "core/services/service_device.h"
#include "core/services/service_payloads.h"
#include "core/services/service_rabbit.h"
#include "core/services/service_reconnect_manager.h"
#include "core/services/service_terminals.h"
#include "clock_driver.h"
#include "link_world.h"
#include "support/di/service_registry.h"
#include "support/rest/request_exception.h"
#include "support/storage/tools_storage.h"
#include "support/time/retry_jitter.h"
#include "support/wrappers/wrapper_package_info.h"
#include "test_support.h"
#include "test_main.h"

#include <QUuid>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Parses the fake's connect answer with the same model the link uses, so a test can hand a
// connection to setData() without running the connect request. The body is read from the backend
// at the time of the call, so settings such as setTerminalConfigData() must be made first.
ConnectResponse connectResponse(const FakeTerminalBackend &backend)
{
    return ConnectResponse::fromJson(JsonText::parse(backend.connectResponseBody()));
}

// Keeps the order of the attributes, so comparing the result with an expected list checks the
// order as well as which keys are there.
QStringList attributeKeys(const ConnectData &data)
{
    QStringList keys;
    for (const auto &attribute : data.attributes) {
        keys.append(attribute.key);
    }
    return keys;
}

// Returns the value of the first attribute with this key. A missing key gives a marker text and
// not an empty string, so a comparison can tell "not sent" from "sent empty".
QString attributeValue(const ConnectData &data, const QString &key)
{
    for (const auto &attribute : data.attributes) {
        if (attribute.key == key) {
            return attribute.value;
        }
    }
    return QStringLiteral("<absent>");
}

// Lets one subscription check run: the clock reaches it, and it ends when the next one is
// armed or an alert waits.
bool runCheck(VirtualClock &clock, Clock::Duration after, ServiceTerminals &terminals, RecordingAlertPresenter &alerts)
{
    clock.advance(after);
    // This condition also holds at once when the advance did not reach the timer, since the timer
    // is then still active. A true result therefore does not prove that a check ran, and callers
    // count requests or log lines for that.
    return settleUntil([&] { return terminals.isSubscriptionTimerActive() || alerts.openCount() > 0; });
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with the _data suffix supplies the rows for
// its namesake. Each test that needs services builds a TestEnvironment first and a LinkWorld after
// it, so storage, log, clock and fakes start afresh. Environment variables belong to the process
// and outlive a test, so a test that sets one must remove it.
class TestServiceTerminals : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test, so the variable is already in place when the first
    // TestEnvironment is built.
    void initTestCase() { qputenv("GUEST_SCREEN_KEYCHAIN", "off"); }

    void terminalIdIsCreatedOnceAndKept()
    {
        TestEnvironment env;
        LinkWorld world(false);
        const QString id = world.terminalId();
        // Unreadable text parses to a null UUID, whose version is not Random, so this line proves
        // both that the id is a valid UUID and that it was randomly generated.
        QCOMPARE(QUuid::fromString(id).version(), QUuid::Random);
        // 32 hex digits and 4 hyphens make 36 characters. The braces that QUuid::toString() adds
        // by default would make it 38.
        QCOMPARE(id.size(), 36);
        QCOMPARE(di::get<ToolsStorage>()->getStringNullable(QStringLiteral("ServiceTerminals.keyTerminalId")), std::optional<QString>(id));

        // The next start reads the same id.
        auto next = std::make_shared<ServiceTerminals>(LinkRegistrations::terminalsCollaborators());
        // A second instance holds nothing in memory, so an equal id can only have come through the
        // storage both instances share.
        next->init();
        QCOMPARE(next->terminalId(), id);

        // An empty stored text counts as none.
        di::get<ToolsStorage>()->putString(QStringLiteral("ServiceTerminals.keyTerminalId"), QString());
        auto fresh = std::make_shared<ServiceTerminals>(LinkRegistrations::terminalsCollaborators());
        fresh->init();
        QVERIFY(fresh->terminalId() != id);
        // A different id alone could live in memory only. This shows that the replacement was also
        // written over the empty text, so the start after this one would keep it.
        QCOMPARE(di::get<ToolsStorage>()->getStringNullable(QStringLiteral("ServiceTerminals.keyTerminalId")), std::optional<QString>(fresh->terminalId()));
    }

    // The expected lists are complete and ordered: ten keys with everything present, eight when
    // the device name and the address are empty, three without a launch payload. An empty value
    // drops its attribute altogether and does not send it blank.
    void connectAttributes_data()
    {
        QTest::addColumn<bool>("withPayload");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("deviceName");
        QTest::addColumn<QStringList>("keys");
        const QString version = QStringLiteral("App.guest-screen-app.Version");
        QTest::newRow("payload and device name") << true << "Москва, Тверская 1" << "Касса гостя"
                                                  << QStringList{"Device.os", "Device.name", version, "Device.DeviceGuid",
                                                                 "Iiko.Restaurant.Address", "Iiko.Restaurant.CompanyName",
                                                                 "Iiko.Restaurant.Name", "Iiko.Terminal.Name",
                                                                 "Iiko.Terminal.Group.Id", "Iiko.Terminal.Group.Name"};
        QTest::newRow("empty address is left out") << true << "" << ""
                                                    << QStringList{"Device.os", version, "Device.DeviceGuid",
                                                                   "Iiko.Restaurant.CompanyName", "Iiko.Restaurant.Name",
                                                                   "Iiko.Terminal.Name", "Iiko.Terminal.Group.Id",
                                                                   "Iiko.Terminal.Group.Name"};
        QTest::newRow("no launch payload") << false << "" << "" << QStringList{"Device.os", version, "Device.DeviceGuid"};
    }

    void connectAttributes()
    {
        QFETCH(bool, withPayload);
        QFETCH(QString, address);
        QFETCH(QString, deviceName);
        QFETCH(QStringList, keys);
        // The build number is appended to the version as a further part, which is where the ".17"
        // in the expected version comes from. It has to be set before the attributes are built.
        qputenv("GUEST_SCREEN_BUILD_NUMBER", "17");
        TestEnvironment env;
        LinkWorld world(false);
        if (!deviceName.isEmpty()) {
            di::get<ToolsStorage>()->putString(QStringLiteral("ServiceDevice.keyDeviceName"), deviceName);
            // The name is written to storage behind the service's back, so init() has to run after
            // the write for the service to pick it up.
            di::get<ServiceDevice>()->init();
        }
        world.setLaunchPayload(withPayload);
        if (withPayload) {
            // Dereferencing is valid only because setLaunchPayload(true) has just run. The payload
            // is copied, its address changed, and the copy set back as a whole.
            RootPayload payload = *di::get<ServicePayloads>()->payload();
            payload.payload.terminalInfo.restaurant.address = address;
            di::get<ServicePayloads>()->setData(payload);
        }
        const ConnectData data = waitTask(world.serviceTerminals()->buildConnectData());
        // Removed before the first comparison, because a failing QCOMPARE returns from the slot at
        // once and would leave the variable set for the tests that follow.
        qunsetenv("GUEST_SCREEN_BUILD_NUMBER");

        QCOMPARE(attributeKeys(data), keys);
        QCOMPARE(attributeValue(data, "Device.os"), QStringLiteral("windows"));
        QCOMPARE(attributeValue(data, "Device.DeviceGuid"), world.terminalId());
        QCOMPARE(attributeValue(data, "App.guest-screen-app.Version"), QStringLiteral(GUEST_SCREEN_VERSION) + QStringLiteral(".17"));
        if (withPayload) {
            QCOMPARE(attributeValue(data, "Iiko.Terminal.Group.Name"), QStringLiteral("Зал"));
        }
        if (!deviceName.isEmpty()) {
            QCOMPARE(attributeValue(data, "Device.name"), deviceName);
        }
    }

    // A failed connect shows nothing itself: its outcome tells how the request failed, and the
    // caller that shows it gets the error alert with the server's text.
    void connectFailures()
    {
        TestEnvironment env;
        LinkWorld world(false);
        world.terminals.setOutage(500);
        auto terminals = world.serviceTerminals();
        // The progress dialog is requested here, although the failure itself shows nothing. The
        // two are independent: the overlay belongs to the running request, the alert to whoever
        // handles the outcome.
        const auto outcome = waitTask(terminals->sendConnect(SendConnectOptions{.withProgressDialog = true}));
        QVERIFY(!outcome.isSuccess());
        QVERIFY(outcome.error().as<RequestException>() != nullptr);
        QCOMPARE(outcome.requestFailure(), std::optional(RequestFailureKind::HttpStatus));
        // A failed connect leaves no half-filled connection behind. Later code takes an empty
        // connectData() to mean that no connect has succeeded yet.
        QVERIFY(!terminals->connectData().has_value());
        QVERIFY(world.alerts->alerts.isEmpty());
        QVERIFY(world.flushbar->messages.isEmpty());
        const auto alert = RequestFailureUi::alertFor(outcome);
        QVERIFY(alert);
        QCOMPARE(alert->title, QStringLiteral("Service Unavailable"));
        // The progress overlay was shown while the request ran, and hidden.
        QCOMPARE(world.progress->entries.size(), 1);
        QCOMPARE(world.progress->openCount(), 0);
        // The failure must stop the sequence before the broker client is created.
        QVERIFY(!world.rabbit()->isClientCreated());

        // The connect is addressed to the screen's own terminal id, with its attributes.
        const auto requests = world.terminals.requestsTo(QStringLiteral("/connect"));
        // Exactly one request, so sendConnect() does not retry by itself, even on a server error.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].method, QByteArray("PUT"));
        QCOMPARE(requests[0].path, QStringLiteral("/api/v1/terminals/%1/components/guest-screen-app/connect").arg(world.terminalId()));
        const ConnectData sent = ConnectData::fromJson(JsonText::parse(requests[0].body));
        // Comparing the parsed body with freshly built data covers every attribute at once. It
        // works because nothing the attributes depend on has changed since the request.
        QCOMPARE(sent, waitTask(terminals->buildConnectData()));
    }

    // Success and renewal are separate results. Status 0 succeeds but leaves the subscription time
    // unset, 1 and 3 succeed and set it, 2 and 5 fail. The error text quotes the result's message
    // if it has one, stays bare when the message is null, and quotes the whole result as JSON when
    // there is no message entry.
    void subscribeByStatus_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<bool>("renewed");
        QTest::addColumn<QString>("errorText");
        QTest::newRow("0: in progress, not renewed") << 0 << QByteArray("null") << true << false << QString();
        QTest::newRow("1: subscribed") << 1 << QByteArray("null") << true << true << QString();
        QTest::newRow("3: subscribed") << 3 << QByteArray("null") << true << true << QString();
        QTest::newRow("2: message of the result") << 2 << QByteArray("{\"message\":\"плагин занят\"}") << false << false
                                                  << QStringLiteral("FailedSubscribeError: \"плагин занят\"");
        QTest::newRow("2: null message") << 2 << QByteArray("{\"message\":null}") << false << false
                                         << QStringLiteral("FailedSubscribeError");
        QTest::newRow("5: result without a message") << 5 << QByteArray("{\"code\":7}") << false << false
                                                     << QStringLiteral("FailedSubscribeError: \"{\"code\":7}\"");
    }

    void subscribeByStatus()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, result);
        QFETCH(bool, succeeds);
        QFETCH(bool, renewed);
        QFETCH(QString, errorText);
        TestEnvironment env;
        LinkWorld world(false);
        world.terminals.setTaskStatus(status);
        world.terminals.setTaskResult(result);
        auto terminals = world.serviceTerminals();

        const auto outcome = waitTask(terminals->sendSubscribe());
        QCOMPARE(outcome.isSuccess(), succeeds);
        if (succeeds) {
            // The value is itself optional: a task when the request was made, empty when the
            // subscribe was skipped, as subscribeWithoutLaunchPayloadSendsNothing shows.
            QVERIFY(outcome.value().has_value());
            QCOMPARE(outcome.value()->status, qint64(status));
        } else {
            QVERIFY(outcome.error().as<FailedSubscribeError>() != nullptr);
            QCOMPARE(outcome.error().toString(), errorText);
            // The request itself succeeded: a caller that shows request failures shows none.
            QVERIFY(!outcome.requestFailure());
            QVERIFY(!RequestFailureUi::alertFor(outcome));
            QVERIFY(env.log().contains(QStringLiteral("sendSubscribe[ручной] завершился неуспешно по статусу status[%1]").arg(status)));
        }
        QCOMPARE(terminals->subscribedAt().has_value(), renewed);
        // The check is armed after every outcome of the request.
        QVERIFY(terminals->isSubscriptionTimerActive());
        // Status 0 counts as neither: with it both counters stay at 0, because a subscribe still
        // in progress is no renewal and no failure.
        QCOMPARE(world.health()->subscribeSuccesses(), renewed ? 1 : 0);
        QCOMPARE(world.health()->subscribeErrors(), succeeds ? 0 : 1);

        // The task goes to the plugin's terminal and component, waiting for the plugin.
        const auto requests = world.terminals.requestsTo(QStringLiteral("/tasks"));
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].path, QStringLiteral("/api/v1/terminals/pos-1/components/iiko-front-plugin/tasks"));
        QCOMPARE(requests[0].query, QStringLiteral("wait=true"));
        const Json body = JsonText::parse(requests[0].body);
        // The comparison is on the dumped text, so the names, the order of the keys and the value
        // types are all fixed. The device name is sent as an empty string when none is set, unlike
        // the connect attributes, where it is left out.
        QCOMPARE(JsonText::dump(body), QStringLiteral("{\"method\":\"guest_screen_subscribe\",\"relative_expiration\":60,\"payload\":{\"terminal_id\":\"%1\",\"device_name\":\"\",\"component_key\":\"guest-screen-app\"}}")
                                          .arg(world.terminalId()));
    }

    // The result of a successful subscribe task doubles as the current display context, so the
    // screen can show the open order without waiting for a queue message.
    void subscribeAnswerShowsTheCurrentContext()
    {
        TestEnvironment env;
        LinkWorld world(false);
        world.terminals.setTaskResult("{\"terminalId\":\"pos-1\",\"currentIikoScreen\":\"OrderPayScreen\",\"orderOpened\":true,\"order\":{\"number\":\"77\"}}");
        const auto outcome = waitTask(world.serviceTerminals()->sendSubscribe());
        QVERIFY(outcome.isSuccess());
        QCOMPARE(world.shownOrderNumber(), QStringLiteral("77"));
        QVERIFY(env.log().contains(
            QStringLiteral("sendSubscribe[ручной] контекст применен terminalIdКонтекста[pos-1] currentIikoScreen[OrderPayScreen] orderOpened[true]")));
    }

    // The answer was computed when the plugin took the task; a queue context that arrived while
    // the request was under way is newer and stays on screen. A queue context from before the
    // request is replaced by the answer as usual.
    void aLateSubscribeAnswerNeverTurnsTheScreenBack_data()
    {
        QTest::addColumn<bool>("queueContextDuringRequest");
        QTest::addColumn<QString>("shown");
        QTest::newRow("queue context while the answer is under way") << true << QStringLiteral("2");
        QTest::newRow("queue context before the request") << false << QStringLiteral("1");
    }

    // Both rows use the same two contexts, order 2 from the queue and order 1 from the subscribe
    // answer. Only the moment at which the queue context is delivered differs, so the arrival
    // relative to the request decides what is shown.
    void aLateSubscribeAnswerNeverTurnsTheScreenBack()
    {
        QFETCH(bool, queueContextDuringRequest);
        QFETCH(QString, shown);
        TestEnvironment env;
        LinkWorld world(false);
        // Built before the request in both rows, so the time stamped into the message is the same
        // in each and cannot explain the different results.
        const QByteArray queued = world.context(QStringLiteral("2"), env.clock().now().toUTC().toString(Qt::ISODateWithMs)).body();
        if (!queueContextDuringRequest) {
            world.rabbit()->onMessage(queued);
        }
        world.terminals.setTaskResult("{\"terminalId\":\"pos-1\",\"orderOpened\":true,\"order\":{\"number\":\"1\"}}");
        // Holding makes the fake keep the request without answering, which opens a window in which
        // the queue context can arrive.
        world.terminals.setHolding(true);
        auto subscribing = world.serviceTerminals()->sendSubscribe();
        // Waiting until the fake holds the request fixes the order. Without it the context could
        // be delivered before the request was under way, and the first row would test the second
        // row's case.
        QVERIFY(settleUntil([&] { return world.terminals.heldCount() == 1; }));
        if (queueContextDuringRequest) {
            world.rabbit()->onMessage(queued);
            QCOMPARE(world.shownOrderNumber(), QStringLiteral("2"));
        }
        world.terminals.release();
        QVERIFY(waitTask(subscribing).isSuccess());
        QCOMPARE(world.shownOrderNumber(), shown);
        // The skip is logged only when the answer was passed over, so the second row also proves
        // that its answer was really applied.
        QCOMPARE(env.log().contains(QStringLiteral("sendSubscribe[ручной] контекст ответа пропущен")), queueContextDuringRequest);
        // The subscription itself is renewed either way.
        QVERIFY(world.serviceTerminals()->subscribedAt().has_value());
    }

    void subscribeAnswerWithAnUnreadableContextStillSucceeds()
    {
        TestEnvironment env;
        LinkWorld world(false);
        // The flag is text where a boolean is expected, so reading the context fails although the
        // JSON itself is valid.
        world.terminals.setTaskResult("{\"orderOpened\":\"yes\"}");
        const auto outcome = waitTask(world.serviceTerminals()->sendSubscribe());
        QVERIFY(outcome.isSuccess());
        QVERIFY(world.serviceTerminals()->subscribedAt().has_value());
        QVERIFY(!world.appContext()->appContext().has_value());
        QVERIFY(env.log().contains(QStringLiteral("sendSubscribe[ручной] контекст ответа не прочитан")));
        // The unreadable context is reported once, yet it does not turn the subscribe into a
        // failure: the plugin has accepted the subscription, and only the display data is lost.
        QCOMPARE(world.reporter->exceptions.size(), 1);
    }

    // Without a launch payload there is no plugin to address. The skip is a success with an empty
    // value, but health counts it as an error under the caller's source, and no check is armed,
    // unlike after a request that was really sent.
    void subscribeWithoutLaunchPayloadSendsNothing()
    {
        TestEnvironment env;
        LinkWorld world(false);
        world.setLaunchPayload(false);
        auto terminals = world.serviceTerminals();
        // The source only labels the call. It appears in the log line and as the key of the health
        // counters, and the default is the manual source seen in the other tests.
        const auto outcome = waitTask(terminals->sendSubscribe(SendSubscribeOptions{.source = QStringLiteral("rabbit_consumer_done")}));
        QVERIFY(outcome.isSuccess());
        QVERIFY(!outcome.value().has_value());
        QVERIFY(world.terminals.requestsTo(QStringLiteral("/tasks")).isEmpty());
        QVERIFY(env.log().contains(QStringLiteral("sendSubscribe[rabbit_consumer_done] пропущен: pluginConnectionData == null")));
        QCOMPARE(world.health()->subscribeErrorsBySource(), (ServiceConnectionHealth::Counts{{"rabbit_consumer_done", 1}}));
        QVERIFY(!terminals->isSubscriptionTimerActive());
    }

    void subscribeRequestFailure()
    {
        TestEnvironment env;
        LinkWorld world(false);
        world.terminals.setOutage(500);
        auto terminals = world.serviceTerminals();
        const auto outcome = waitTask(terminals->sendSubscribe(SendSubscribeOptions{}));
        QVERIFY(!outcome.isSuccess());
        QVERIFY(outcome.error().as<RequestException>() != nullptr);
        // The elapsed time is exactly 0 because it is taken from the virtual clock, which stands
        // still unless a test moves it.
        QVERIFY(env.log().contains(QStringLiteral("sendSubscribe[ручной] ошибка запроса elapsedMs[0] details[")));
        // A failed request still arms the check, otherwise one server error would end the renewals
        // for good.
        QVERIFY(terminals->isSubscriptionTimerActive());
        QCOMPARE(world.health()->subscribeErrors(), 1);
        // The link shows nothing; the outcome tells a caller that shows it how the request failed.
        QVERIFY(world.alerts->alerts.isEmpty());
        QVERIFY(world.flushbar->messages.isEmpty());
        QCOMPARE(outcome.requestFailure(), std::optional(RequestFailureKind::HttpStatus));
    }

    // Text is taken as it is, a map gives its message entry, and other values are dumped as JSON.
    // A null message entry counts as no message and does not fall back to dumping the map.
    void taskErrorMessage_data()
    {
        QTest::addColumn<QByteArray>("result");
        QTest::addColumn<QString>("message");
        QTest::newRow("absent") << QByteArray() << QStringLiteral("<none>");
        QTest::newRow("text") << QByteArray("\"нет связи\"") << QStringLiteral("нет связи");
        QTest::newRow("message entry") << QByteArray("{\"message\":\"занят\",\"code\":3}") << QStringLiteral("занят");
        QTest::newRow("null message entry") << QByteArray("{\"message\":null}") << QStringLiteral("<none>");
        QTest::newRow("map without message") << QByteArray("{\"code\":3}") << QStringLiteral("{\"code\":3}");
        QTest::newRow("list") << QByteArray("[1,2]") << QStringLiteral("[1,2]");
    }

    void taskErrorMessage()
    {
        QFETCH(QByteArray, result);
        QFETCH(QString, message);
        // Empty bytes stand for a task without a result. They are no valid JSON, so they become an
        // empty optional and are not parsed.
        const std::optional<Json> json = result.isEmpty() ? std::nullopt : std::optional<Json>(JsonText::parse(result));
        QCOMPARE(ServiceTerminals::extractTaskErrorMessage(json).value_or(QStringLiteral("<none>")), message);
    }

    void subscriptionIsRenewedAtThreeQuartersOfAShortSessionTimeout()
    {
        TestEnvironment env;
        LinkWorld world(false);
        // Three quarters of 4 minutes is a renewal age of 3 minutes, short enough to take effect
        // before the five-minute bound tested further down.
        world.terminals.setTerminalConfigData("{\"session_timeout_minutes\":4}");
        auto terminals = world.serviceTerminals();
        // The connection must be set before the checks run: it carries the session time-out, and a
        // check that finds no connection goes to the full reconnect instead of renewing.
        terminals->setData(connectResponse(world.terminals));
        QVERIFY(waitTask(terminals->sendSubscribe()).isSuccess());
        const QDateTime subscribed = *terminals->subscribedAt();

        // Renewal age 3 minutes: the checks at minutes 1 to 3 find the subscription current (at
        // minute 3 it is exactly at the threshold).
        for (int minute = 1; minute <= 3; ++minute) {
            QVERIFY(runCheck(env.clock(), 60s, *terminals, *world.alerts));
            QCOMPARE(world.terminals.requestsTo(QStringLiteral("/tasks")).size(), 1);
        }
        QCOMPARE(env.log().matching(QStringLiteral("пропуск sendSubscribe: подписка еще актуальна")).size(), 3);
        // The number in brackets is the renewal age of 3 minutes, not the 4 minutes configured. A
        // check renews only when the subscription is older than that, so an age of exactly 3 is
        // still current and an age of 4 is not.
        QVERIFY(env.log().contains(QStringLiteral("_onSubscriptionTimerFire таймаутСессииМинут[3] порогВремени[")));

        // Minute 4 renews with the timer's source and arms the next check itself.
        QVERIFY(runCheck(env.clock(), 60s, *terminals, *world.alerts));
        // runCheck() may return before the renewal is finished, so the second request and the new
        // subscription time are each waited for.
        QVERIFY(settleUntil([&] { return world.terminals.requestsTo(QStringLiteral("/tasks")).size() == 2; }));
        QVERIFY(settleUntil([&] { return terminals->subscribedAt() != subscribed; }));
        QCOMPARE(terminals->subscribedAt()->secsTo(env.clock().now()), 0);
        QCOMPARE(world.health()->subscribeSuccessBySource(), (ServiceConnectionHealth::Counts{{"ручной", 1}, {"таймер", 1}}));
        QVERIFY(terminals->isSubscriptionTimerActive());
    }

    // However long the plugin's session, however strange the time-out it names, and wherever
    // the wall clock is set meanwhile, the subscription is renewed by the fifth check: a plugin
    // that restarted and forgot its subscribers hears from the screen within 5 minutes.
    void subscriptionIsRenewedWithinFiveMinutes_data()
    {
        QTest::addColumn<QByteArray>("configData");
        QTest::addColumn<qint64>("wallStepHours"); // the wall clock set by this after the subscribe
        QTest::addColumn<int>("outOfRangeLines");
        QTest::newRow("240 minutes") << QByteArray("{\"session_timeout_minutes\":240}") << qint64(0) << 0;
        // Values outside 1 to 1440 are logged and must not break the arithmetic. For INT64_MAX in
        // the next row, even multiplying by 3 to get three quarters would overflow a 64-bit
        // integer.
        QTest::newRow("10^9 minutes") << QByteArray("{\"session_timeout_minutes\":1000000000}") << qint64(0) << 1;
        QTest::newRow("INT64_MAX minutes") << QByteArray("{\"session_timeout_minutes\":9223372036854775807}") << qint64(0) << 1;
        // After this step the subscription time lies almost 24 hours in the future, so an age
        // taken from the wall clock would be negative and the renewal would not come due for a
        // day.
        QTest::newRow("240 minutes, wall clock set back a day") << QByteArray("{\"session_timeout_minutes\":240}") << qint64(-24) << 0;
    }

    void subscriptionIsRenewedWithinFiveMinutes()
    {
        QFETCH(QByteArray, configData);
        QFETCH(qint64, wallStepHours);
        QFETCH(int, outOfRangeLines);
        TestEnvironment env;
        LinkWorld world(false);
        world.terminals.setTerminalConfigData(configData);
        auto terminals = world.serviceTerminals();
        terminals->setData(connectResponse(world.terminals));
        QVERIFY(waitTask(terminals->sendSubscribe()).isSuccess());
        // Applied after the subscribe, so the recorded time and the present disagree. With 0 hours
        // the clock is set to the time it already shows.
        env.clock().setNow(env.clock().nowPoint() + std::chrono::hours(wallStepHours));

        for (int minute = 1; minute <= 4; ++minute) {
            QVERIFY(runCheck(env.clock(), 60s, *terminals, *world.alerts));
        }
        // Together with the next check this fixes the bound from both sides: still one request
        // after four minutes, a second one after five. Three quarters of 240 minutes alone would
        // give 180.
        QCOMPARE(world.terminals.requestsTo(QStringLiteral("/tasks")).size(), 1);
        QVERIFY(runCheck(env.clock(), 60s, *terminals, *world.alerts));
        QVERIFY(settleUntil([&] { return world.terminals.requestsTo(QStringLiteral("/tasks")).size() == 2; }));
        // An out-of-range time-out is logged once, not at every check or connect.
        terminals->setData(connectResponse(world.terminals));
        QCOMPARE(env.log().matching(QStringLiteral("вне диапазона [1..1440]")).size(), outOfRangeLines);
    }

    // The retry of a failed check is spread over a quarter of its 5 minutes either way; a fixed
    // draw of the installed jitter makes the wait exact.
    void aFailedCheckIsRetriedAfterASpreadWait_data()
    {
        // The wait is 300000 ms times (1 + draw / 4). A draw of -1 gives 225000, 1 gives 375000,
        // and 0.1 adds 2.5 percent, which is 307500.
        QTest::addColumn<double>("draw");
        QTest::addColumn<int>("waitMs");
        QTest::newRow("shortest") << -1.0 << 225000;
        QTest::newRow("longest") << 1.0 << 375000;
        QTest::newRow("a little late") << 0.1 << 307500;
        QTest::newRow("none") << 0.0 << 300000;
    }

    void aFailedCheckIsRetriedAfterASpreadWait()
    {
        QFETCH(double, draw);
        QFETCH(int, waitMs);
        TestEnvironment env;
        // Installed before the world is built, so it is in place before any service there can ask
        // for a wait.
        RetryJitter::install(std::make_shared<RetryJitter>(RetryJitter::fixed(draw)));
        LinkWorld world(false);
        auto terminals = world.serviceTerminals();
        terminals->setData(connectResponse(world.terminals));
        world.terminals.setOutage(503);
        // Nothing has subscribed yet, so the first check, 60 seconds on, has no current
        // subscription to keep and sends a request straight away.
        terminals->startSubscriptionTimer();
        const auto checks = [&] { return env.log().matching(QStringLiteral("sendSubscribe[таймер] старт")).size(); };

        QVERIFY(runCheck(env.clock(), 60s, *terminals, *world.alerts));
        QCOMPARE(checks(), 1);
        for (int retry = 1; retry <= 3; ++retry) {
            // Stopping one millisecond short must not start a check, and the next millisecond must
            // start exactly one. Three rounds show that the wait is the same for each retry and
            // does not grow.
            QVERIFY(runCheck(env.clock(), std::chrono::milliseconds(waitMs) - 1ms, *terminals, *world.alerts));
            QCOMPARE(checks(), retry);
            QVERIFY(runCheck(env.clock(), 1ms, *terminals, *world.alerts));
            QCOMPARE(checks(), retry + 1);
        }
    }

    void failedChecksRetryEveryFiveMinutesThenShowTheSelfPressingAlert()
    {
        TestEnvironment env;
        LinkWorld world(false);
        auto terminals = world.serviceTerminals();
        terminals->setData(connectResponse(world.terminals));
        world.terminals.setOutage(503);
        terminals->startSubscriptionTimer();

        // The first failure at minute 1 starts the run; failures at 0, 5, ..., 55 minutes into
        // it schedule a retry each.
        QVERIFY(runCheck(env.clock(), 60s, *terminals, *world.alerts));
        // Start of the failure run. The elapsed minutes in the log and the 60-minute limit are
        // counted from here, not from the latest failure.
        const QDateTime since = *terminals->timerErrorSince();
        for (int elapsed = 5; elapsed <= 55; elapsed += 5) {
            QVERIFY(runCheck(env.clock(), 300s, *terminals, *world.alerts));
            QCOMPARE(world.alerts->openCount(), 0);
        }
        for (int elapsed = 0; elapsed <= 55; elapsed += 5) {
            QVERIFY2(env.log().contains(QStringLiteral("Восстановление _onSubscriptionTimerFire: повтор через [5] минут elapsedМинут[%1] лимитМинут[60]").arg(elapsed)),
                     qPrintable(QString::number(elapsed)));
        }
        // Each failed check is counted under two sources, the subscribe and the timer callback
        // that received its error. Failures at 0, 5, ..., 55 minutes make 12, so both stand at 12.
        QCOMPARE(world.health()->subscribeErrorsBySource(), (ServiceConnectionHealth::Counts{{"таймер", 12}, {"исключение_колбэка_таймера", 12}}));

        // At 60 minutes the alert is shown instead, and no check is pending while it is.
        QVERIFY(runCheck(env.clock(), 300s, *terminals, *world.alerts));
        QCOMPARE(world.alerts->openCount(), 1);
        QVERIFY(terminals->isErrorPopupShown());
        QVERIFY(!terminals->isSubscriptionTimerActive());
        // The start of the run is kept while the alert is up. A repeated failure is then already
        // past the limit and brings the alert back at once, without another hour of quiet retries.
        QCOMPARE(terminals->timerErrorSince(), std::optional<QDateTime>(since));
        QVERIFY(env.log().contains(QStringLiteral("Ошибка _onSubscriptionTimerFire не устранена за [60] минут, показываем popup")));
        const AlertRequest alert = world.alerts->waitedAlerts.last();
        QCOMPARE(alert.title, QStringLiteral("Что-то пошло не так"));
        QCOMPARE(alert.buttonText, QStringLiteral("Повторить"));
        QVERIFY(alert.isError);
        QVERIFY(!alert.isCancelable);
        QCOMPARE(alert.autoTapButtonAfter, std::optional<std::chrono::milliseconds>(10s));
        QVERIFY2(alert.debugMessage.startsWith(QStringLiteral("RequestException")), qPrintable(alert.debugMessage));

        // The button presses itself after 10 seconds: the check fails again and the alert returns.
        QVERIFY(runCheck(env.clock(), 10s, *terminals, *world.alerts));
        QCOMPARE(world.alerts->waitedAlerts.size(), 2);
        QCOMPARE(world.alerts->openCount(), 1);

        // Once the backend answers, the next self-press subscribes and the normal cycle resumes.
        world.terminals.setOutage(std::nullopt);
        QVERIFY(runCheck(env.clock(), 10s, *terminals, *world.alerts));
        QCOMPARE(world.alerts->openCount(), 0);
        QVERIFY(!terminals->isErrorPopupShown());
        // A successful subscribe clears the start of the run, so a later failure gets the full 60
        // minutes of retries again.
        QVERIFY(!terminals->timerErrorSince().has_value());
        QVERIFY(terminals->subscribedAt().has_value());
        QVERIFY(terminals->isSubscriptionTimerActive());
        QCOMPARE(world.alerts->waitedAlerts.size(), 2);
    }

    void alertClosedByAnArrivingContextArmsTheCheckAgain()
    {
        TestEnvironment env;
        LinkWorld world(false);
        auto terminals = world.serviceTerminals();
        terminals->setData(connectResponse(world.terminals));
        world.terminals.setOutage(503);
        terminals->startSubscriptionTimer();
        QVERIFY(runCheck(env.clock(), 60s, *terminals, *world.alerts));
        // At most 12 retries of 5 minutes reach the 60-minute limit. The loop stops as soon as the
        // alert opens, because advancing 300 seconds further would run past its 10-second
        // self-press.
        for (int i = 0; i < 12 && world.alerts->openCount() == 0; ++i) {
            QVERIFY(runCheck(env.clock(), 300s, *terminals, *world.alerts));
        }
        QCOMPARE(world.alerts->openCount(), 1);

        // Display data arrives by other means: the alert closes without its retry. Without a
        // pending check the subscription would lapse; the check is armed again.
        world.terminals.setOutage(std::nullopt);
        world.appContext()->setContext(AppContext());
        QVERIFY(settleUntil([&] { return !terminals->isErrorPopupShown(); }));
        QCOMPARE(world.alerts->openCount(), 0);
        QVERIFY(terminals->isSubscriptionTimerActive());
        QVERIFY(env.log().contains(QStringLiteral("popup закрыт без повтора, перезапуск таймера подписки")));

        // The re-armed check is the ordinary one at 60 seconds, not the five-minute retry, and
        // since the backend answers again it subscribes and ends the failure run.
        QVERIFY(runCheck(env.clock(), 60s, *terminals, *world.alerts));
        QVERIFY(settleUntil([&] { return terminals->subscribedAt().has_value(); }));
        QVERIFY(!terminals->timerErrorSince().has_value());
    }

    void alertWithoutAPageSchedulesTheFiveMinuteRetry()
    {
        TestEnvironment env;
        LinkWorld world(false);
        // The presenter then has no page to show an alert on. The attempt is still recorded in
        // waitedAlerts, but nothing opens and no button can press itself, so the service has to
        // schedule the next try on its own.
        world.alerts->hasPage = false;
        auto terminals = world.serviceTerminals();
        terminals->setData(connectResponse(world.terminals));
        world.terminals.setOutage(503);
        terminals->startSubscriptionTimer();
        QVERIFY(runCheck(env.clock(), 60s, *terminals, *world.alerts));
        for (int i = 0; i < 12; ++i) {
            QVERIFY(runCheck(env.clock(), 300s, *terminals, *world.alerts));
        }
        QCOMPARE(world.alerts->waitedAlerts.size(), 1);
        QVERIFY(env.log().contains(QStringLiteral("Не удалось показать popup: отсутствует контекст")));
        QVERIFY(!terminals->isErrorPopupShown());
        // The retry is 5 minutes away, not the 60-second check.
        env.clock().advance(299s);
        // The check at minute 1 and the 12 retries make 13 requests. The number is unchanged after
        // 299 seconds, so the 60-second check was not armed.
        QCOMPARE(world.terminals.requestsTo(QStringLiteral("/tasks")).size(), 13);
        QVERIFY(runCheck(env.clock(), 1s, *terminals, *world.alerts));
        // The failure run is still past its limit, so this retry fails straight into a second
        // attempt to show the alert.
        QVERIFY(settleUntil([&] { return world.alerts->waitedAlerts.size() == 2; }));
    }

    void checkWithoutConnectDataHandsOverToTheFullReconnect()
    {
        TestEnvironment env;
        LinkWorld world(false);
        world.terminals.setOutage(503);
        auto terminals = world.serviceTerminals();
        terminals->startSubscriptionTimer();
        // The clock is advanced directly here. runCheck() waits for an armed timer or an open
        // alert, and this path produces neither, since the reconnect manager takes over.
        env.clock().advance(60s);
        QVERIFY(env.log().contains(QStringLiteral("_onSubscriptionTimerFire: connectData == null, полный reconnect")));
        QVERIFY(env.log().contains(QStringLiteral("ServiceReconnectManager[таймер]: старт полного реконнекта attempt[1]")));
        // The rebuild fails at its connect step and retries; the check itself is not re-armed.
        QVERIFY(settleUntil([&] { return world.reconnectManager()->isRetryPending(); }));
        QVERIFY(!terminals->isSubscriptionTimerActive());
    }

    void settingsPinAndConfigUpdates()
    {
        TestEnvironment env;
        // The override gives the product its own default PIN, distinct from the one in the fake's
        // connect answer, so each comparison shows which source the PIN came from.
        LinkWorld world(false, {{QStringLiteral("default_settings_pin"), QStringLiteral("4826")}});
        auto terminals = world.serviceTerminals();
        TerminalConfigData update;
        update.settingsPin = QStringLiteral("5555");
        update.sessionTimeoutMinutes = 30;

        // Before any connect an update changes nothing and the product's PIN applies.
        terminals->updateConfig(update);
        QVERIFY(!terminals->connectData().has_value());
        QCOMPARE(terminals->getSettingsPin(), QStringLiteral("4826"));

        terminals->setData(connectResponse(world.terminals));
        QCOMPARE(terminals->getSettingsPin(), QStringLiteral("9361"));
        terminals->updateConfig(update);
        QCOMPARE(terminals->getSettingsPin(), QStringLiteral("5555"));
        QCOMPARE(terminals->connectData()->config.data->sessionTimeoutMinutes, std::optional<qint64>(30));
        // An update replaces the configuration only. The connection's id, and with it the
        // connection, stays the same.
        QCOMPARE(terminals->connectData()->id, QStringLiteral("connection-7"));

        // A configuration without a PIN falls back to the product's.
        terminals->updateConfig(TerminalConfigData());
        QCOMPARE(terminals->getSettingsPin(), QStringLiteral("4826"));

        // PINs and the broker password never reach the log.
        QVERIFY(env.log().contains(QStringLiteral("[ServiceTerminals.updateConfig] data [{\"session_timeout_minutes\":30,\"settings_pin\":\"***\"}]")));
        QVERIFY(env.log().contains(QStringLiteral("[ServiceTerminals.setData] Вызван {\"id\":\"connection-7\"")));
        // (The random terminal id is taken out: its digits could spell anything.)
        const QString all = env.log().all().remove(world.terminalId());
        // The whole log is searched, not just the two lines above, so a PIN written by another
        // service during this test is caught as well.
        QVERIFY(!all.contains(QStringLiteral("5555")));
        QVERIFY(!all.contains(QStringLiteral("9361")));
        QVERIFY(!all.contains(QStringLiteral("4826")));
        QVERIFY(!all.contains(QStringLiteral("rabbit-secret-pw")));
    }

    void clearForgetsTheConnectionAndStopsPendingWork()
    {
        TestEnvironment env;
        LinkWorld world(false);
        auto terminals = world.serviceTerminals();
        terminals->setData(connectResponse(world.terminals));
        QVERIFY(waitTask(terminals->sendSubscribe()).isSuccess());
        // The request is held back by the debounce first. That gives clear() two pending pieces of
        // work to stop, this one and the subscription check armed by the subscribe.
        world.reconnectManager()->requestFullReconnect(QStringLiteral("rabbit_consumer_done"));
        QVERIFY(terminals->isSubscriptionTimerActive());
        QVERIFY(world.reconnectManager()->isDebouncePending());

        terminals->clear();
        QVERIFY(!terminals->connectData().has_value());
        QVERIFY(!terminals->isSubscriptionTimerActive());
        QVERIFY(!world.reconnectManager()->isDebouncePending());
        // The identity and the last subscription stay.
        QVERIFY(terminals->subscribedAt().has_value());
        QVERIFY(!terminals->terminalId().isEmpty());
        // Long enough for ten of the one-minute checks. A timer that had merely been reported as
        // inactive would fire here and, finding no connection, start the full reconnect that the
        // next line rules out.
        env.clock().advance(10min);
        QVERIFY(!env.log().contains(QStringLiteral("старт полного реконнекта")));
    }

    void disposalStopsTheCheck()
    {
        TestEnvironment env;
        LinkWorld world(false);
        auto terminals = world.serviceTerminals();
        terminals->startSubscriptionTimer();
        terminals->onDispose();
        QVERIFY(!terminals->isSubscriptionTimerActive());
        // After disposal the timer must not call back into the service. The name of the callback
        // missing from the log shows that it did not run even once in ten minutes.
        env.clock().advance(10min);
        QVERIFY(!env.log().contains(QStringLiteral("_onSubscriptionTimerFire")));
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so the moc output
// has to be included here, after the class, for its meta-object code to be compiled.
GS_TEST_GUILESS_MAIN(TestServiceTerminals)
#include "test_service_terminals.moc"
