// The service dialogs against the HTTP fakes on loopback (and the test broker for a bind that
// starts the listener): binding the screen by code (accepted,
// unknown, payload service down, token refused, connect failing), the status dialog and
// unbinding, and who may open them by the settings gesture. The navigator has a view attached;
// alerts are answered through their view models.

#include "core/dialogs/widget_alert.h"
#include "core/services/service_app_context.h"
#include "core/services/service_auth.h"
#include "core/services/service_payloads.h"
#include "core/services/service_terminals.h"
#include "core/services/settings_access.h"
#include "core/services/settings_pin_lockout.h"
#include "quorel/services/service_quorel_build_config.h"
#include "quorel/services/service_quorel_design.h"
#include "views/service/dialog_connect_state.h"
#include "views/service/dialog_settings_pin_state.h"
#include "views/service/dialog_status.h"
#include "views/order/widget_order_model.h"
#include "clock_driver.h"
#include "link_world.h"
#include "qml_scene.h"
#include "view_world.h"
#include "support/app/app_paths.h"
#include "support/di/service_registry.h"
#include "support/storage/tools_storage.h"
#include "support/tools/navigator_route.h"
#include "support/tools/tools_navigator.h"
#include "support/ui/service_display_scale.h"
#include "test_support.h"
#include "test_main.h"

#include <QQuickWindow>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

const QString kCode = QStringLiteral("CODE-42");

// What the dialogs read besides the link: design, display scale and the navigator with a view.
void registerDialogServices()
{
    registerPageServices();
    di::get<ToolsNavigator>()->attachView();
}

// Types `text` into the window's focused item, key by key, as a keyboard or a scanner does.
void typeText(QWindow *window, const QString &text)
{
    for (const QChar c : text) {
        QTest::keyClick(window, c.toLatin1());
    }
}

NavigatorRoute *top()
{
    return di::get<ToolsNavigator>()->top();
}

QString topName()
{
    return top() ? top()->name() : QString();
}

template <class T>
T *topModel()
{
    return top() ? qobject_cast<T *>(top()->viewModel()) : nullptr;
}

// A screen without a payload, the connect dialog open on it. With `withBroker` the terminal
// backend hands out the test broker, so that a connect can start the listener.
struct ConnectFixture {
    explicit ConnectFixture(bool withBroker = false) : world(withBroker)
    {
        registerDialogServices();
        world.setLaunchPayload(false);
        world.payloads.addPayload(kCode, FakePayloadService::samplePayload());
        shown.emplace(DialogConnectState::show(viewServices(), false));
        state = topModel<DialogConnectState>();
    }

    // Types the code and presses the button; waits for the confirmation.
    bool submitAndWaitForConfirmation(const QString &code = kCode)
    {
        state->edit(code);
        state->submit();
        return QTest::qWaitFor([] { return topModel<WidgetAlert>() != nullptr; });
    }

    LinkWorld world;
    std::optional<QCoro::Task<>> shown;
    QPointer<DialogConnectState> state;
};

} // namespace

class TestServiceDialogs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("GUEST_SCREEN_KEYCHAIN", "off");
        QmlScene::prepareEnvironment();
    }

    void anAcceptedCodeBindsTheScreen()
    {
        TestEnvironment env;
        ConnectFixture f(true);
        QVERIFY(f.state);
        QCOMPARE(topName(), QStringLiteral("connect"));
        QVERIFY(!top()->isCancelable());
        QVERIFY(!f.state->buttonEnabled());

        QVERIFY(f.submitAndWaitForConfirmation());
        QVERIFY(f.state->isLoading());
        QVERIFY(DialogConnectState::isHandlingCode());
        WidgetAlert *confirmation = topModel<WidgetAlert>();
        QCOMPARE(confirmation->titleText(), QStringLiteral("ПОДКЛЮЧЕНИЕ"));
        QCOMPARE(confirmation->messageText(), QStringLiteral("Вы хотите подключить терминал в\u00a0ресторане Ресторан?"));
        QCOMPARE(confirmation->buttonText(), QStringLiteral("Да, подключить"));
        QCOMPARE(f.world.payloads.requestsTo(QStringLiteral("/api/v1/payload/CODE-42")).size(), 1);
        QVERIFY(!di::get<ServicePayloads>()->payload());

        confirmation->pressPrimary();
        QVERIFY(driveUntil(env.clock(), [] { return topName() == QStringLiteral("status"); }, 60s));
        QVERIFY(di::get<ServicePayloads>()->payload());
        QCOMPARE(di::get<ServicePayloads>()->payload()->payload.terminalInfo.restaurant.name, QStringLiteral("Ресторан"));
        QCOMPARE(f.world.terminals.requestsTo(QStringLiteral("/connect")).size(), 1);
        QVERIFY(driveUntil(env.clock(), [&] { return f.world.terminals.requestsTo(QStringLiteral("/tasks")).size() == 1; }, 60s));
        QVERIFY(di::get<ToolsNavigator>()->routesNamed(QStringLiteral("connect")).isEmpty());
        QCOMPARE(topModel<WidgetAlert>()->messageText(), QStringLiteral("Терминал №t-1\u2028в ресторане Ресторан"));
        QVERIFY(!DialogConnectState::isHandlingCode());
    }

    // The whole round without a restart: a screen without a payload is bound by code and shows
    // the order that arrives on its queue; behind the PIN its status dialog unbinds it; the
    // connect dialog binds it again, and the next order shows.
    void bindUnbindAndBindAgain()
    {
        TestEnvironment env;
        ConnectFixture f(true);
        f.world.terminals.setTerminalConfigData(R"({"settings_pin":"2468"})");
        auto bind = [&] {
            auto *state = topModel<DialogConnectState>();
            QVERIFY(state);
            state->edit(kCode);
            state->submit();
            QVERIFY(QTest::qWaitFor([] { return topModel<WidgetAlert>() != nullptr; }));
            topModel<WidgetAlert>()->pressPrimary();
            QVERIFY(driveUntil(env.clock(), [] { return topName() == QStringLiteral("status"); }, 60s));
            di::get<ToolsNavigator>()->clearBackStack();
        };
        auto showsOrder = [&](const QString &number) {
            f.world.publish(f.world.context(number).body());
            return driveUntil(env.clock(), [&] { return f.world.shownOrderNumber() == number; }, 30s);
        };

        bind();
        QVERIFY(showsOrder(QStringLiteral("101")));

        WidgetOrderModel order(viewServices());
        order.onTapSettings();
        auto *pin = topModel<DialogSettingsPinState>();
        QVERIFY(pin);
        pin->edit(QStringLiteral("2468"), 4);
        pin->confirm();
        QVERIFY(QTest::qWaitFor([] { return topName() == QStringLiteral("status"); }));
        topModel<WidgetAlert>()->pressPrimary();
        QVERIFY(QTest::qWaitFor([] { return topName() == QStringLiteral("alert"); }));
        topModel<WidgetAlert>()->pressPrimary();
        QVERIFY(QTest::qWaitFor([] { return topName() == QStringLiteral("connect"); }));
        QVERIFY(!di::get<ServicePayloads>()->payload());
        QCOMPARE(f.world.shownOrderNumber(), QString());

        bind();
        QVERIFY(showsOrder(QStringLiteral("102")));
        QCOMPARE(f.world.terminals.requestsTo(QStringLiteral("/connect")).size(), 2);
    }

    // The code is refused in several ways; each leaves the dialog editable with nothing stored.
    // A failure of the payload request other than an unknown code shows one error alert: the
    // server's text for an error response, the connection text for an answer it cannot read.
    void aRefusedCodeLeavesTheDialogEditable_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("fieldError");
        QTest::addColumn<int>("defaultAlerts");
        QTest::addColumn<QString>("alertTitle");
        QTest::addColumn<QString>("alertDebug");
        QTest::addColumn<QString>("logged");
        QTest::newRow("unknown code (404)") << "unknown" << true << 0 << QString() << QString() << QString();
        QTest::newRow("payload service down (503)") << "down" << false << 1 << QStringLiteral("down")
                                                    << QStringLiteral(R"(RequestException displayText[down] key[{"detail":"down"}])")
                                                    << QString();
        QTest::newRow("answer that is no payload") << "garbage" << false << 1 << QStringLiteral("Не удалось подключиться к интернету")
                                                   << QString() << QString();
        QTest::newRow("token refused") << "token" << false << 0 << QString() << QString() << QStringLiteral("Failed get new token");
        QTest::newRow("staff cancel the confirmation") << "cancel" << false << 0 << QString() << QString() << QString();
    }

    void aRefusedCodeLeavesTheDialogEditable()
    {
        QFETCH(QString, how);
        QFETCH(bool, fieldError);
        QFETCH(int, defaultAlerts);
        QFETCH(QString, alertTitle);
        QFETCH(QString, alertDebug);
        QFETCH(QString, logged);
        TestEnvironment env;
        ConnectFixture f;
        QString code = kCode;
        if (how == QLatin1String("unknown")) {
            code = QStringLiteral("000");
        } else if (how == QLatin1String("down")) {
            f.world.payloads.pushReply(FakeReply::json(503, R"({"detail":"down"})"));
        } else if (how == QLatin1String("garbage")) {
            f.world.payloads.pushReply(FakeReply::json(200, "not a payload"));
        } else if (how == QLatin1String("token")) {
            di::get<ServiceAuth>()->clear();
            f.world.token.setRefusing(true);
        }
        f.state->edit(code);
        f.state->submit();
        if (how == QLatin1String("cancel")) {
            QVERIFY(QTest::qWaitFor([] { return topModel<WidgetAlert>() != nullptr; }));
            topModel<WidgetAlert>()->pressSecondary();
        }
        QVERIFY(QTest::qWaitFor([&] { return !f.state->isLoading(); }));

        QCOMPARE(f.state->hasError(), fieldError);
        QCOMPARE(f.state->errorText(), fieldError ? QStringLiteral("Неверный код") : QString());
        QCOMPARE(f.state->code(), code);
        QCOMPARE(int(f.world.alerts->alerts.size()), defaultAlerts);
        if (defaultAlerts > 0) {
            const AlertRequest &alert = f.world.alerts->alerts.first();
            QCOMPARE(alert.title, alertTitle);
            QVERIFY(!alert.message);
            QVERIFY(alert.isError);
            if (!alertDebug.isEmpty()) {
                QCOMPARE(alert.debugMessage, alertDebug);
            }
            QVERIFY(!alert.debugMessage.isEmpty());
        }
        // The payload request shows the cancelable progress overlay while it runs.
        if (how != QLatin1String("token")) {
            QVERIFY(!f.world.progress->entries.isEmpty());
            QVERIFY(f.world.progress->entries.first().isCancelable);
        }
        QCOMPARE(f.world.progress->openCount(), 0);
        QVERIFY(!DialogConnectState::isHandlingCode());
        QVERIFY(!di::get<ServicePayloads>()->payload());
        QCOMPARE(f.world.terminals.requestsTo(QStringLiteral("/connect")).size(), 0);
        QCOMPARE(topName(), QStringLiteral("connect"));
        if (!logged.isEmpty()) {
            QVERIFY(env.log().contains(logged));
            QCOMPARE(f.world.payloads.requests().size(), 0);
        }

        // Any edit clears the error; the dialog takes the next code.
        f.state->edit(code + QLatin1Char('1'));
        QVERIFY(!f.state->hasError());
        QVERIFY(f.state->buttonEnabled());
    }

    void aSecondSubmitWhileOneRunsIsIgnored()
    {
        TestEnvironment env;
        ConnectFixture f;
        f.world.payloads.setHolding(true);
        f.state->edit(kCode);
        f.state->submit();
        QVERIFY(QTest::qWaitFor([&] { return f.world.payloads.heldCount() == 1; }));
        f.state->submit();
        f.state->handleCode(kCode);
        // Another dialog's code waits as well.
        DialogConnectState other(viewServices());
        other.edit(QStringLiteral("other"));
        other.submit();
        // A request writes its line as it starts: only the first one did.
        QCOMPARE(env.log().matching(QStringLiteral("Request => [GET")).size(), 1);
        QCOMPARE(f.world.payloads.requests().size(), 1);
        f.world.payloads.setHolding(false);
        f.world.payloads.release();
        QVERIFY(QTest::qWaitFor([] { return topModel<WidgetAlert>() != nullptr; }));
        topModel<WidgetAlert>()->pressSecondary();
        QVERIFY(QTest::qWaitFor([&] { return !f.state->isLoading(); }));
    }

    // The connect fails after the staff confirmed (the backend is down at that moment): the
    // dialog is gone, the alert says the connection failed (the code was right), the payload
    // stays stored whole, and the reconnect manager brings the link up once the backend is back,
    // without a restart and without anyone typing the code again.
    void aFailingConnectAfterConfirmationIsRetriedByTheReconnectManager()
    {
        TestEnvironment env;
        ConnectFixture f;
        f.world.terminals.setOutage(503);
        QVERIFY(f.submitAndWaitForConfirmation());
        topModel<WidgetAlert>()->pressPrimary();
        QVERIFY(QTest::qWaitFor([] {
            WidgetAlert *alert = topModel<WidgetAlert>();
            return alert && alert->messageText() == QStringLiteral("Не удалось подключиться к интернету");
        }));
        QCOMPARE(topModel<WidgetAlert>()->titleText(), QStringLiteral("ПОДКЛЮЧЕНИЕ"));
        // One alert says so: the request's own alert does not stack under it.
        QCOMPARE(di::get<ToolsNavigator>()->routesNamed(QStringLiteral("alert")).size(), 1);
        QVERIFY(env.log().contains(QStringLiteral("Failed manual connect")));
        QVERIFY(di::get<ToolsNavigator>()->routesNamed(QStringLiteral("connect")).isEmpty());
        QVERIFY(di::get<ServicePayloads>()->payload());
        QCOMPARE(di::get<ServicePayloads>()->payload()->payload.terminalInfo.terminal.id, QStringLiteral("t-1"));
        QVERIFY(!di::get<ServiceTerminals>()->connectData());
        QCOMPARE(f.world.terminals.requestsTo(QStringLiteral("/tasks")).size(), 0);
        QVERIFY(!DialogConnectState::isHandlingCode());
        QVERIFY(env.log().contains(QStringLiteral("ServiceReconnectManager[manual_connect_error]: запрос полного реконнекта")));

        f.world.terminals.setOutage(std::nullopt);
        for (int i = 0; i < 200 && !di::get<ServiceTerminals>()->connectData(); ++i) {
            env.clock().advance(std::chrono::seconds(1));
            QTest::qWait(10);
        }
        QVERIFY(di::get<ServiceTerminals>()->connectData());
        // The link is up and the first context arrives: the alert is not left over the guest's
        // order.
        QCOMPARE(di::get<ToolsNavigator>()->routesNamed(QStringLiteral("alert")).size(), 1);
        di::get<ServiceAppContext>()->setContext(AppContext());
        QVERIFY(QTest::qWaitFor([] { return di::get<ToolsNavigator>()->routesNamed(QStringLiteral("alert")).isEmpty(); }));
    }

    // The subscription after a confirmed connect fails: its error alert shows the server's text
    // (the subscription check retries it later).
    void aFailingSubscribeAfterConfirmationShowsItsAlert_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("title");
        QTest::newRow("error response") << 500 << QByteArray(R"({"detail":"плагин недоступен"})") << QStringLiteral("плагин недоступен");
        QTest::newRow("answer that cannot be read") << 200 << QByteArray("not a task") << QStringLiteral("Не удалось подключиться к интернету");
    }

    void aFailingSubscribeAfterConfirmationShowsItsAlert()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, title);
        TestEnvironment env;
        ConnectFixture f(true);
        int failed = 0;
        QObject::connect(&f.world.terminals, &FakeHttpServer::requestReceived, &f.world.terminals, [&](const RecordedRequest &request) {
            if (request.path.endsWith(QStringLiteral("/tasks")) && failed++ == 0) {
                f.world.terminals.pushReply(FakeReply::json(status, body));
            }
        });
        QVERIFY(f.submitAndWaitForConfirmation());
        topModel<WidgetAlert>()->pressPrimary();
        QVERIFY(driveUntil(env.clock(), [&] { return !f.world.alerts->alerts.isEmpty(); }, 60s));
        QCOMPARE(failed, 1);
        QCOMPARE(int(f.world.alerts->alerts.size()), 1);
        const AlertRequest &alert = f.world.alerts->alerts.first();
        QCOMPARE(alert.title, title);
        QVERIFY(alert.isError);
        QVERIFY(!alert.debugMessage.isEmpty());
        QVERIFY(env.log().contains(QStringLiteral("Failed subscribe after manual connect")));
        QVERIFY(di::get<ServiceTerminals>()->connectData());
    }

    void statusMessages_data()
    {
        QTest::addColumn<bool>("withPayload");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("disconnect");
        QTest::newRow("bound") << true << QStringLiteral("Терминал №t-1\u2028в ресторане Ресторан")
                               << QStringLiteral("Вы хотите отключить терминал в ресторане Ресторан");
        QTest::newRow("no payload") << false << QStringLiteral("Терминал №\u2028в ресторане")
                                    << QStringLiteral("Вы хотите отключить терминал в ресторане");
    }

    void statusMessages()
    {
        QFETCH(bool, withPayload);
        QFETCH(QString, status);
        QFETCH(QString, disconnect);
        TestEnvironment env;
        std::optional<RootPayload> payload;
        if (withPayload) {
            payload = RootPayload::fromJson(JsonText::parse(FakePayloadService::samplePayload()));
        }
        QCOMPARE(DialogStatus::messageFor(payload), status);
        QCOMPARE(DialogStatus::disconnectMessageFor(payload), disconnect);
    }

    // Unbinding: confirmation, then payload, link and context forgotten, every dialog closed
    // and the connect dialog that cannot be dismissed. A cancelled confirmation changes nothing.
    void unbinding_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("cancelled") << false;
    }

    void unbinding()
    {
        QFETCH(bool, confirm);
        TestEnvironment env;
        LinkWorld world(false);
        registerDialogServices();
        auto terminals = world.serviceTerminals();
        terminals->setData(ConnectResponse::fromJson(JsonText::parse(world.terminals.connectResponseBody())));
        world.appContext()->setContext(AppContext());
        const QString terminalId = world.terminalId();

        auto shown = DialogStatus::show(viewServices());
        QCOMPARE(topName(), QStringLiteral("status"));
        QCOMPARE(topModel<WidgetAlert>()->titleText(), QStringLiteral("ВЫ ПОДКЛЮЧЕНЫ\nК\u00a0ТЕРМИНАЛУ"));
        topModel<WidgetAlert>()->pressPrimary();
        QVERIFY(QTest::qWaitFor([] { return topModel<WidgetAlert>() && topName() == QStringLiteral("alert"); }));
        QCOMPARE(topModel<WidgetAlert>()->buttonText(), QStringLiteral("Да, отключить"));
        if (confirm) {
            topModel<WidgetAlert>()->pressPrimary();
        } else {
            topModel<WidgetAlert>()->pressSecondary();
        }
        // The closed alert hands its result on through the event loop.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();

        if (!confirm) {
            QVERIFY(di::get<ServicePayloads>()->payload());
            QVERIFY(terminals->connectData());
            QVERIFY(world.appContext()->appContext());
            QCOMPARE(di::get<ToolsNavigator>()->depth(), 0);
            return;
        }
        QVERIFY(!di::get<ServicePayloads>()->payload());
        QVERIFY(!terminals->connectData());
        QVERIFY(!terminals->isSubscriptionTimerActive());
        QVERIFY(!world.appContext()->appContext());
        QCOMPARE(di::get<ToolsNavigator>()->depth(), 1);
        QCOMPARE(topName(), QStringLiteral("connect"));
        QVERIFY(!top()->isCancelable());
        QCOMPARE(terminals->terminalId(), terminalId);
    }

    void settingsAccess_data()
    {
        QTest::addColumn<QVariant>("terminalPin");
        QTest::addColumn<QString>("defaultPin");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("pin");
        QTest::addColumn<bool>("terminalPinIgnored");
        QTest::newRow("the terminal's PIN") << QVariant(QStringLiteral("4321")) << "1234" << int(SettingsAccess::Kind::AskPin) << "4321" << false;
        QTest::newRow("an empty terminal PIN switches it off") << QVariant(QString()) << "1234" << int(SettingsAccess::Kind::Open) << "" << false;
        QTest::newRow("no terminal PIN: the default") << QVariant() << "1234" << int(SettingsAccess::Kind::AskPin) << "1234" << false;
        QTest::newRow("neither: closed") << QVariant() << "" << int(SettingsAccess::Kind::Closed) << "" << false;
        // A PIN that cannot be typed on the four cells.
        QTest::newRow("terminal PIN of five digits: the default") << QVariant(QStringLiteral("12345")) << "1234" << int(SettingsAccess::Kind::AskPin) << "1234" << true;
        QTest::newRow("terminal PIN of three digits: the default") << QVariant(QStringLiteral("123")) << "1234" << int(SettingsAccess::Kind::AskPin) << "1234" << true;
        QTest::newRow("terminal PIN with a letter: the default") << QVariant(QStringLiteral("12a4")) << "1234" << int(SettingsAccess::Kind::AskPin) << "1234" << true;
        QTest::newRow("terminal PIN of other digits: the default") << QVariant(QStringLiteral("١٢٣٤")) << "1234" << int(SettingsAccess::Kind::AskPin) << "1234" << true;
        QTest::newRow("untypable terminal PIN, no default: closed") << QVariant(QStringLiteral("12 4")) << "" << int(SettingsAccess::Kind::Closed) << "" << true;
        QTest::newRow("default of five digits: closed") << QVariant() << "12345" << int(SettingsAccess::Kind::Closed) << "" << false;
        QTest::newRow("default with a blank: closed") << QVariant() << " 123" << int(SettingsAccess::Kind::Closed) << "" << false;
        QTest::newRow("untypable default, terminal PIN wins") << QVariant(QStringLiteral("4321")) << "12" << int(SettingsAccess::Kind::AskPin) << "4321" << false;
    }

    void settingsAccess()
    {
        QFETCH(QVariant, terminalPin);
        QFETCH(QString, defaultPin);
        QFETCH(int, kind);
        QFETCH(QString, pin);
        QFETCH(bool, terminalPinIgnored);
        const std::optional<QString> terminal = terminalPin.isValid() ? std::optional<QString>(terminalPin.toString()) : std::nullopt;
        const SettingsAccess access = SettingsAccess::decide(terminal, defaultPin);
        QCOMPARE(int(access.kind), kind);
        QCOMPARE(access.pin, pin);
        QCOMPARE(access.terminalPinIgnored, terminalPinIgnored);
    }

    // A backend PIN that cannot be typed is passed over with an error line that never quotes
    // it, and the default PIN opens the dialogs.
    void anUntypableTerminalPinIsIgnored()
    {
        TestEnvironment env;
        LinkWorld world(false, {{QStringLiteral("default_settings_pin"), QStringLiteral("2468")}});
        registerDialogServices();
        world.terminals.setTerminalConfigData(R"({"settings_pin":"97531"})");
        world.serviceTerminals()->setData(ConnectResponse::fromJson(JsonText::parse(world.terminals.connectResponseBody())));
        world.setLaunchPayload(true);
        WidgetOrderModel order(viewServices());
        order.onTapSettings();
        QCOMPARE(topName(), QStringLiteral("settings_pin"));
        const QStringList lines = env.log().matching(QStringLiteral("не из четырёх цифр"));
        QVERIFY2(!lines.isEmpty(), qPrintable(env.log().lines().join(u'\n')));
        QVERIFY(lines.first().contains(QStringLiteral("[E]")));
        QVERIFY(lines.first().contains(QStringLiteral("default_settings_pin")));
        QVERIFY(!env.log().lines().join(u'\n').contains(QStringLiteral("97531")));
        auto *pin = topModel<DialogSettingsPinState>();
        pin->edit(QStringLiteral("2468"), 4);
        pin->confirm();
        QVERIFY(QTest::qWaitFor([] { return topName() == QStringLiteral("status"); }));
        di::get<ToolsNavigator>()->clearBackStack();
    }

    // The settings gesture without a PIN: the status dialog on a bound screen, else the connect
    // dialog, which a tap beside it closes. Without any PIN configured nothing opens.
    void settingsGesture_data()
    {
        QTest::addColumn<QByteArray>("configData");
        QTest::addColumn<QString>("defaultPin");
        QTest::addColumn<bool>("withPayload");
        QTest::addColumn<QString>("opened");
        QTest::newRow("PIN off, bound") << QByteArray(R"({"settings_pin":""})") << "1234" << true << "status";
        QTest::newRow("PIN off, not bound") << QByteArray(R"({"settings_pin":""})") << "1234" << false << "connect";
        QTest::newRow("no PIN anywhere") << QByteArray("{}") << "" << true << "";
    }

    void settingsGesture()
    {
        QFETCH(QByteArray, configData);
        QFETCH(QString, defaultPin);
        QFETCH(bool, withPayload);
        QFETCH(QString, opened);
        TestEnvironment env;
        LinkWorld world(false, {{QStringLiteral("default_settings_pin"), defaultPin}});
        registerDialogServices();
        world.terminals.setTerminalConfigData(configData);
        world.serviceTerminals()->setData(ConnectResponse::fromJson(JsonText::parse(world.terminals.connectResponseBody())));
        world.setLaunchPayload(withPayload);

        WidgetOrderModel order(viewServices());
        order.onTapSettings();
        order.onTapSettings();
        QCOMPARE(topName(), opened);
        // The second tap of a double tap opens nothing more.
        QCOMPARE(di::get<ToolsNavigator>()->depth(), opened.isEmpty() ? 0 : 1);
        if (opened.isEmpty()) {
            QCOMPARE(env.log().matching(QStringLiteral("Пинкод настроек не задан")).size(), 1);
        } else {
            QVERIFY(top()->isCancelable());
        }
        di::get<ToolsNavigator>()->clearBackStack();
    }

    // The gesture with a PIN: the PIN dialog first; a short or wrong PIN shows the error and
    // keeps the digits, an edit clears it, the mask keeps only four digits, and the right PIN
    // opens the status dialog. Closed from outside, nothing opens.
    void pinDialog()
    {
        TestEnvironment env;
        LinkWorld world(false, {{QStringLiteral("default_settings_pin"), QStringLiteral("2468")}});
        registerDialogServices();
        world.terminals.setTerminalConfigData("{}");
        world.serviceTerminals()->setData(ConnectResponse::fromJson(JsonText::parse(world.terminals.connectResponseBody())));

        WidgetOrderModel order(viewServices());
        order.onTapSettings();
        QCOMPARE(topName(), QStringLiteral("settings_pin"));
        QVERIFY(top()->isCancelable());
        auto *pin = topModel<DialogSettingsPinState>();
        QCOMPARE(pin->titleText(), QStringLiteral("ВВЕДИТЕ ПИНКОД"));
        QCOMPARE(pin->cells(), QStringList({"", "", "", ""}));

        pin->edit(QStringLiteral("24a6"), 4);
        QCOMPARE(pin->inputText(), QStringLiteral("246"));
        // A dot for each digit: the monitor faces the guest.
        QCOMPARE(pin->cells(), QStringList({"•", "•", "•", ""}));
        QCOMPARE(pin->lineColors().at(2).value<QColor>(), pin->lineColors().at(0).value<QColor>());
        QVERIFY(pin->lineColors().at(3).value<QColor>() != pin->lineColors().at(0).value<QColor>());
        pin->confirm();
        QCOMPARE(pin->errorText(), QStringLiteral("Неверный код"));
        // A wrong PIN's digits go: the next one is typed whole.
        QCOMPARE(pin->inputText(), QString());
        QCOMPARE(pin->cells(), QStringList({"", "", "", ""}));

        pin->edit(QStringLiteral("24699"), 5);
        QCOMPARE(pin->inputText(), QStringLiteral("2469"));
        QCOMPARE(pin->errorText(), QString());
        pin->confirm();
        QCOMPARE(pin->errorText(), QStringLiteral("Неверный код"));
        QCOMPARE(topName(), QStringLiteral("settings_pin"));

        pin->edit(QStringLiteral("246"), 3);
        pin->edit(QStringLiteral("2468"), 4);
        pin->confirm();
        QVERIFY(QTest::qWaitFor([] { return topName() == QStringLiteral("status"); }));
        di::get<ToolsNavigator>()->clearBackStack();

        // Closed by a tap beside it: the gesture ends there.
        order.onTapSettings();
        QCOMPARE(topName(), QStringLiteral("settings_pin"));
        di::get<ToolsNavigator>()->pop(true);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(di::get<ToolsNavigator>()->depth(), 0);
    }

    // Coming back from the background gives the hidden field the focus again after 10 ms; coming
    // back from the inactive state does not, nor does a tap while the keyboard is up.
    void pinFieldRefocus()
    {
        TestEnvironment env;
        LinkWorld world(false);
        registerDialogServices();
        DialogSettingsPinState pin(viewServices());
        int requested = 0;
        connect(&pin, &DialogSettingsPinState::focusRequested, this, [&requested] { ++requested; });

        pin.lifecycleChanged(Qt::ApplicationHidden);
        pin.lifecycleChanged(Qt::ApplicationActive);
        env.clock().advance(9ms);
        QCOMPARE(requested, 0);
        env.clock().advance(1ms);
        QCOMPARE(requested, 1);

        pin.lifecycleChanged(Qt::ApplicationInactive);
        pin.lifecycleChanged(Qt::ApplicationActive);
        env.clock().advance(20ms);
        QCOMPARE(requested, 1);

        pin.tapCells(300);
        env.clock().advance(5ms);
        QCOMPARE(requested, 1);
        pin.tapCells(0);
        env.clock().advance(1ms);
        QCOMPARE(requested, 2);
    }

    // The wait after wrong PINs in a row: none for the first four, 30 s after the fifth,
    // doubling with each further one up to 15 minutes.
    void pinLockoutSchedule_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("sinceSeconds");
        QTest::addColumn<int>("delaySeconds");
        QTest::addColumn<int>("remainingSeconds");
        QTest::newRow("none") << 0 << 0 << 0 << 0;
        QTest::newRow("fourth") << 4 << 0 << 0 << 0;
        QTest::newRow("fifth") << 5 << 0 << 30 << 30;
        QTest::newRow("fifth, 10 s later") << 5 << 10 << 30 << 20;
        QTest::newRow("fifth, run out") << 5 << 30 << 30 << 0;
        QTest::newRow("sixth") << 6 << 59 << 60 << 1;
        QTest::newRow("seventh") << 7 << 0 << 120 << 120;
        QTest::newRow("eighth") << 8 << 0 << 240 << 240;
        QTest::newRow("ninth") << 9 << 0 << 480 << 480;
        QTest::newRow("tenth: the longest") << 10 << 0 << 900 << 900;
        QTest::newRow("eleventh") << 11 << 0 << 900 << 900;
        QTest::newRow("a thousand") << 1000 << 0 << 900 << 900;
        QTest::newRow("clock set back") << 5 << -3600 << 30 << 30;
    }

    void pinLockoutSchedule()
    {
        QFETCH(int, failures);
        QFETCH(int, sinceSeconds);
        QFETCH(int, delaySeconds);
        QFETCH(int, remainingSeconds);
        QCOMPARE(SettingsPinLockout::delayAfter(failures), std::chrono::milliseconds(std::chrono::seconds(delaySeconds)));
        QCOMPARE(SettingsPinLockout::remaining(failures, std::chrono::seconds(sinceSeconds)),
                 std::chrono::milliseconds(std::chrono::seconds(remainingSeconds)));
    }

    // The count survives closing the dialog and a restart; while the wait runs the dialog
    // refuses input and shows the time left; the right PIN clears the count. Wrong PINs are
    // logged without their digits.
    void pinLockoutCountsAcrossReopenAndRestart()
    {
        TestEnvironment env;
        LinkWorld world(false, {{QStringLiteral("default_settings_pin"), QStringLiteral("2468")}});
        registerDialogServices();
        const auto wrong = [](DialogSettingsPinState &pin) {
            pin.edit(QStringLiteral("1357"), 4);
            pin.confirm();
        };
        {
            DialogSettingsPinState pin(viewServices());
            for (int i = 0; i < 3; ++i) {
                wrong(pin);
            }
            QVERIFY(!pin.locked());
            QCOMPARE(pin.errorText(), QStringLiteral("Неверный код"));
        }
        {
            // Opened again: the fifth wrong PIN in a row starts the wait.
            DialogSettingsPinState pin(viewServices());
            wrong(pin);
            QVERIFY(!pin.locked());
            wrong(pin);
            QVERIFY(pin.locked());
            QCOMPARE(pin.errorText(), QStringLiteral("Повторите через 0:30"));
            QCOMPARE(pin.cells(), QStringList({"", "", "", ""}));
            pin.edit(QStringLiteral("2"), 1);
            QCOMPARE(pin.inputText(), QString());
            pin.pressPadKey(QStringLiteral("2"));
            QCOMPARE(pin.inputText(), QString());
            env.clock().advance(29s);
            QCOMPARE(pin.errorText(), QStringLiteral("Повторите через 0:01"));
        }
        // A restart: the store read afresh from its file.
        di::get<ToolsStorage>()->sync();
        auto restarted = std::make_shared<ToolsStorage>(AppPaths::settingsFile());
        QCoro::waitFor(restarted->init());
        ServiceRegistry::instance().registerSingleton<ToolsStorage>(restarted);
        {
            DialogSettingsPinState pin(viewServices());
            QVERIFY(pin.locked());
            QCOMPARE(pin.errorText(), QStringLiteral("Повторите через 0:01"));
            env.clock().advance(1s);
            QVERIFY(!pin.locked());
            QCOMPARE(pin.errorText(), QString());
            // The sixth: a minute.
            wrong(pin);
            QVERIFY(pin.locked());
            QCOMPARE(pin.errorText(), QStringLiteral("Повторите через 1:00"));
            env.clock().advance(60s);
            QVERIFY(!pin.locked());
            pin.edit(QStringLiteral("2468"), 4);
            pin.confirm();
        }
        QVERIFY(!di::get<ToolsStorage>()->getStringNullable(QStringLiteral("SettingsPinAttempts.keyFailures")));
        {
            DialogSettingsPinState pin(viewServices());
            for (int i = 0; i < 4; ++i) {
                wrong(pin);
            }
            QVERIFY(!pin.locked());
        }
        const QStringList logged = env.log().matching(QStringLiteral("Неверный пинкод настроек"));
        QCOMPARE(logged.size(), 10);
        QVERIFY(logged.at(4).contains(QStringLiteral("[30] сек")));
        QVERIFY(!env.log().lines().join(u'\n').contains(QStringLiteral("1357")));
    }

    // The dialogs in the real scene, driven by keys as a keyboard or a barcode scanner types:
    // a code and Enter, a wrong PIN; with a picture of each state in every preset and theme.
    void dialogsInTheScene_data()
    {
        addEveryLookRows();
    }

    void dialogsInTheScene()
    {
        QFETCH(QString, preset);
        QFETCH(QString, theme);
        TestEnvironment env;
        LinkWorld world(false, {{QStringLiteral("default_settings_pin"), QStringLiteral("2468")}});
        registerViewServices();
        applyShippedDesign(preset, theme);
        world.setLaunchPayload(false);
        world.payloads.addPayload(kCode, FakePayloadService::samplePayload());
        const QString base = QStringLiteral("%1-%2-1024x768-").arg(preset, theme);
        const QString directory = QStringLiteral(GUEST_SCREEN_SCREENSHOT_DIR);

        QmlScene scene(QSize(1024, 768));
        scene.settle();
        // The home screen finds no payload and opens the connect dialog itself.
        QVERIFY(QTest::qWaitFor([&] {
            scene.settle();
            return !di::get<ToolsNavigator>()->routesNamed(QStringLiteral("connect")).isEmpty();
        }));
        scene.animate(500);
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("dialogConnect"))));
        QVERIFY(!scene.writeScreenshot(directory, base + QStringLiteral("dialog-connect")).isEmpty());


        // An unknown code, typed and sent with Enter: the error under the field.
        typeText(scene.window(), QStringLiteral("000"));
        QTest::keyClick(scene.window(), Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&] {
            scene.settle();
            return scene.find(QStringLiteral("fieldLabel"))->property("text").toString() == QStringLiteral("Неверный код");
        }));
        env.clock().advance(std::chrono::milliseconds(200));
        scene.animate(500);
        QVERIFY(!scene.writeScreenshot(directory, base + QStringLiteral("dialog-connect-error")).isEmpty());
        for (int i = 0; i < 3; ++i) {
            QTest::keyClick(scene.window(), Qt::Key_Backspace);
        }
        // The digit pad types into the code field, and the keyboard goes on after it.
        const auto tapConnectKey = [&](const QString &key) {
            for (QQuickItem *item : scene.findVisible(QStringLiteral("padKey"))) {
                if (item->property("key").toString() == key) {
                    QTest::mouseClick(scene.window(), Qt::LeftButton, {},
                                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
                    scene.settle();
                    return true;
                }
            }
            return false;
        };
        QVERIFY(tapConnectKey(QStringLiteral("4")));
        QVERIFY(tapConnectKey(QStringLiteral("2")));
        typeText(scene.window(), QStringLiteral("7"));
        scene.settle();
        QCOMPARE(topModel<DialogConnectState>()->code(), QStringLiteral("427"));
        QCOMPARE(scene.find(QStringLiteral("connectField"))->property("text").toString(), QStringLiteral("427"));
        QVERIFY(tapConnectKey(QStringLiteral("⌫")));
        QTest::keyClick(scene.window(), Qt::Key_Backspace);
        QTest::keyClick(scene.window(), Qt::Key_Backspace);
        scene.settle();
        QCOMPARE(topModel<DialogConnectState>()->code(), QString());

        // The right code: the confirmation names the restaurant.
        typeText(scene.window(), kCode);
        QTest::keyClick(scene.window(), Qt::Key_Enter);
        // While the code is checked the button is busy: a tap does nothing.
        QVERIFY(scene.find(QStringLiteral("connectButton"))->property("busy").toBool());
        QVERIFY(QTest::qWaitFor([&] {
            scene.animate(100);
            const QQuickItem *message = scene.find(QStringLiteral("alertMessage"));
            return message && QmlScene::isShown(message);
        }));
        QCOMPARE(world.payloads.requestsTo(QStringLiteral("CODE-42")).size(), 1);
        env.clock().advance(std::chrono::milliseconds(200));
        scene.animate(500);
        QVERIFY(!scene.writeScreenshot(directory, base + QStringLiteral("dialog-connect-confirm")).isEmpty());
        di::get<ToolsNavigator>()->clearBackStack();
        scene.animate(500);

        // The PIN dialog: a letter is refused, a wrong PIN shows the error.
        auto asking = DialogSettingsPinState::show(viewServices());
        scene.animate(500);
        typeText(scene.window(), QStringLiteral("24a6"));
        scene.settle();
        QStringList cells;
        for (QQuickItem *cell : scene.findAll(QStringLiteral("pinCell"))) {
            cells.append(cell->property("text").toString());
        }
        QCOMPARE(cells, QStringList({"•", "•", "•", ""}));
        QTest::keyClick(scene.window(), Qt::Key_Return);
        scene.settle();
        QCOMPARE(scene.find(QStringLiteral("pinError"))->property("text").toString(), QStringLiteral("Неверный код"));
        // The error line stays clear of the digits' glyphs, which may rise above their line.
        {
            QQuickItem *error = scene.find(QStringLiteral("pinError"));
            QQuickItem *cell = scene.findAll(QStringLiteral("pinCell")).value(0);
            const double errorBottom = error->mapToScene(QPointF(0, error->height())).y();
            const double glyphTop = cell->mapToScene(QPointF(0, std::min(0.0, cell->property("topPadding").toDouble()))).y();
            QVERIFY2(errorBottom <= glyphTop + 0.5,
                     qPrintable(QStringLiteral("the error ends at %1, the digits start at %2").arg(errorBottom).arg(glyphTop)));
        }
        scene.animate(500);
        QVERIFY(!scene.writeScreenshot(directory, base + QStringLiteral("dialog-pin-wrong")).isEmpty());
        // The wrong PIN's digits are gone, so the next PIN is typed whole (over them it would
        // change only the last digit and cost another try); the keyboard goes on typing right
        // after the wrong PIN, with no tap in between.
        QCOMPARE(topModel<DialogSettingsPinState>()->inputText(), QString());
        typeText(scene.window(), QStringLiteral("2469"));
        scene.settle();
        QCOMPARE(topModel<DialogSettingsPinState>()->inputText(), QStringLiteral("2469"));
        QTest::keyClick(scene.window(), Qt::Key_Backspace);
        scene.settle();
        QCOMPARE(topModel<DialogSettingsPinState>()->inputText(), QStringLiteral("246"));
        // A tap on the cells brings the focus back to the hidden field.
        QQuickItem *cellsArea = scene.find(QStringLiteral("pinCells"));
        QTest::mouseClick(scene.window(), Qt::LeftButton, {},
                          cellsArea->mapToScene(QPointF(cellsArea->width() / 2, cellsArea->height() / 2)).toPoint());
        env.clock().advance(std::chrono::milliseconds(1));
        scene.settle();
        typeText(scene.window(), QStringLiteral("8"));
        QTest::keyClick(scene.window(), Qt::Key_Return);
        QVERIFY(waitTask(std::move(asking)));

        // On a touch-only monitor: the digit pad types the PIN (a slip taken back with the
        // delete key), and Enter presses the button.
        auto tapping = DialogSettingsPinState::show(viewServices());
        scene.animate(500);
        const auto tapKey = [&](const QString &key) {
            for (QQuickItem *item : scene.findVisible(QStringLiteral("padKey"))) {
                if (item->property("key").toString() == key) {
                    QTest::mouseClick(scene.window(), Qt::LeftButton, {},
                                      item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
                    scene.settle();
                    return true;
                }
            }
            return false;
        };
        QCOMPARE(scene.findVisible(QStringLiteral("padKey")).size(), 11);
        for (const QString &key : {QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("⌫"),
                                   QStringLiteral("6"), QStringLiteral("8")}) {
            QVERIFY2(tapKey(key), qPrintable(key));
        }
        QCOMPARE(topModel<DialogSettingsPinState>()->inputText(), QStringLiteral("2468"));
        QVERIFY(!scene.writeScreenshot(directory, base + QStringLiteral("dialog-pin-pad")).isEmpty());
        QTest::keyClick(scene.window(), Qt::Key_Enter);
        QVERIFY(waitTask(std::move(tapping)));

        // The status dialog of a bound screen.
        world.setLaunchPayload(true);
        auto status = DialogStatus::show(viewServices());
        scene.animate(500);
        QVERIFY(!scene.writeScreenshot(directory, base + QStringLiteral("dialog-status")).isEmpty());
        di::get<ToolsNavigator>()->clearBackStack();
        scene.animate(500);
    }

    // A keyboard alone binds the screen: the code and Enter, then Enter on the confirmation.
    void enterConfirmsTheConnection()
    {
        TestEnvironment env;
        LinkWorld world(false, {{QStringLiteral("default_settings_pin"), QStringLiteral("2468")}});
        registerViewServices();
        world.setLaunchPayload(false);
        world.payloads.addPayload(kCode, FakePayloadService::samplePayload());
        QmlScene scene(QSize(1024, 768));
        QVERIFY(QTest::qWaitFor([&] {
            scene.settle();
            return !di::get<ToolsNavigator>()->routesNamed(QStringLiteral("connect")).isEmpty();
        }));
        scene.animate(500);
        typeText(scene.window(), kCode);
        QTest::keyClick(scene.window(), Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&] {
            scene.animate(100);
            const QQuickItem *message = scene.find(QStringLiteral("alertMessage"));
            return message && QmlScene::isShown(message);
        }));
        QCOMPARE(topName(), QStringLiteral("alert"));
        QVERIFY(!di::get<ServicePayloads>()->payload());
        QTest::keyClick(scene.window(), Qt::Key_Return);
        QVERIFY(QTest::qWaitFor([&] {
            scene.animate(100);
            return bool(di::get<ServicePayloads>()->payload());
        }));
        di::get<ToolsNavigator>()->clearBackStack();
        scene.animate(500);

        // Any other alert (the question before unbinding) is not pressed by a stray Enter.
        AlertRequest question;
        question.title = QStringLiteral("Отвязать терминал?");
        question.onButtonTapResult = QStringLiteral("true");
        question.secondaryButtonText = QStringLiteral("Отмена");
        auto asked = WidgetAlert::show(viewServices().dialogs(), question);
        scene.animate(500);
        QTest::keyClick(scene.window(), Qt::Key_Return);
        scene.settle();
        QCOMPARE(topName(), QStringLiteral("alert"));
        QCOMPARE(topModel<WidgetAlert>()->titleText(), QStringLiteral("ОТВЯЗАТЬ ТЕРМИНАЛ?"));
        di::get<ToolsNavigator>()->clearBackStack();
        scene.animate(500);
    }

    // Two quick taps on one key of the digit pad type two digits; they are no double tap on the
    // home screen under the dialog.
    void padTapsStayInTheDialog_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("over the left panel") << QStringLiteral("1");
        QTest::newRow("over the order") << QStringLiteral("3");
    }

    void padTapsStayInTheDialog()
    {
        QFETCH(QString, key);
        TestEnvironment env;
        LinkWorld world(false, {{QStringLiteral("default_settings_pin"), QStringLiteral("2468")}});
        registerViewServices();
        world.setLaunchPayload(false);
        QmlScene scene(QSize(1024, 768));
        // The home screen finds no payload and opens the connect dialog itself.
        QVERIFY(QTest::qWaitFor([&] {
            scene.settle();
            return !di::get<ToolsNavigator>()->routesNamed(QStringLiteral("connect")).isEmpty();
        }));
        scene.animate(500);
        QQuickItem *pressed = nullptr;
        for (QQuickItem *item : scene.findVisible(QStringLiteral("padKey"))) {
            if (item->property("key").toString() == key) {
                pressed = item;
            }
        }
        QVERIFY(pressed);
        const QPoint where = pressed->mapToScene(QPointF(pressed->width() / 2, pressed->height() / 2)).toPoint();
        QTest::mouseDClick(scene.window(), Qt::LeftButton, {}, where);
        scene.settle();
        QCOMPARE(topModel<DialogConnectState>()->code(), key + key);
        QVERIFY(!QmlScene::isShown(scene.find(QStringLiteral("serviceButtons"))));
        di::get<ToolsNavigator>()->clearBackStack();
        scene.animate(500);
    }
};

GS_TEST_MAIN(TestServiceDialogs)
#include "test_service_dialogs.moc"
