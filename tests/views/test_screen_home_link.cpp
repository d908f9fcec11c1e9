// The home screen's link check against the HTTP fakes on loopback: token, connect and subscribe,
// with their failures and the self-retrying alert. Time runs on the virtual clock.

#include "core/services/service_app_context.h"
#include "core/services/service_auth.h"
#include "support/ui/service_display_scale.h"
#include "core/services/service_terminals.h"
#include "quorel/services/service_quorel_build_config.h"
#include "quorel/services/service_quorel_design.h"
#include "views/home/screen_home_state.h"
#include "clock_driver.h"
#include "link_world.h"
#include "support/di/service_registry.h"
#include "test_support.h"
#include "view_world.h"
#include "test_main.h"

#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Runs checkConfig to its end (or to the alert it leaves open).
void runCheck(ScreenHomeState &home)
{
    waitTask(home.checkConfig());
    QCoreApplication::processEvents();
}

int connects(const LinkWorld &world)
{
    return int(world.terminals.requestsTo(QStringLiteral("/connect")).size());
}

} // namespace

class TestScreenHomeLink : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("GUEST_SCREEN_KEYCHAIN", "off"); }

    void withoutPayloadOnlyTheConnectDialog()
    {
        TestEnvironment env;
        LinkWorld world(false);
        registerPageServices();
        world.setLaunchPayload(false);
        ScreenHomeState home(viewServices());
        runCheck(home);
        QVERIFY(env.log().contains(QStringLiteral("диалог подключения по коду")));
        QCOMPARE(connects(world), 0);
        QCOMPARE(world.alerts->waitedAlerts.size(), 0);
    }

    void firstFrameRunsTheCheckOnce()
    {
        TestEnvironment env;
        LinkWorld world(false);
        registerPageServices();
        world.setLaunchPayload(false);
        ScreenHomeState home(viewServices());
        home.firstFrameShown();
        home.firstFrameShown();
        QTRY_COMPARE(env.log().matching(QStringLiteral("диалог подключения по коду")).size(), 1);
    }

    void tokenFailureShowsTheSelfRetryingAlert()
    {
        TestEnvironment env;
        LinkWorld world(false);
        registerPageServices();
        // The stored token is gone and the service password is no longer accepted.
        world.token.setRefusing(true);
        di::get<ServiceAuth>()->clear();

        ScreenHomeState home(viewServices());
        runCheck(home);
        QVERIFY(env.log().contains(QStringLiteral("Failed get new token")));
        QCOMPARE(world.reporter->exceptions.size(), 1);
        QCOMPARE(connects(world), 0);
        QVERIFY(settleUntil([&] { return world.alerts->openCount() == 1; }));
        const AlertRequest &alert = world.alerts->waitedAlerts.first();
        QCOMPARE(alert.title, QStringLiteral("Что-то пошло не так"));
        QCOMPARE(alert.buttonText, QStringLiteral("Повторить"));
        QVERIFY(alert.isError);
        QVERIFY(!alert.isCancelable);
        QVERIFY(alert.autoTapButtonAfter == std::chrono::milliseconds(10000));
        // The token request went through the progress overlay.
        QVERIFY(!world.progress->entries.isEmpty());
    }

    void connectFailureRetriesEveryTenSeconds()
    {
        TestEnvironment env;
        LinkWorld world(false);
        registerPageServices();
        world.terminals.setOutage(503);
        ScreenHomeState home(viewServices());
        runCheck(home);
        QVERIFY(env.log().contains(QStringLiteral("Failed connect to terminals")));
        QCOMPARE(connects(world), 1);
        QVERIFY(settleUntil([&] { return world.alerts->openCount() == 1; }));
        // No alert of the request framework's own.
        QCOMPARE(world.alerts->alerts.size(), 0);

        // The alert presses its retry after 10 seconds: the check runs again.
        env.clock().advance(10s);
        QVERIFY(settleUntil([&] { return connects(world) == 2 && world.alerts->openCount() == 1; }));
        QCOMPARE(world.alerts->waitedAlerts.size(), 2);

        // Data arriving by other means closes it without a retry: once the check has heard how
        // the alert closed, it started no request and left no timer to press it later.
        const int progressShown = int(world.progress->entries.size());
        di::get<ServiceAppContext>()->setContext(AppContext());
        QVERIFY(settleUntil([&] { return world.alerts->endedWaits() == 2; }));
        QCOMPARE(world.alerts->openCount(), 0);
        QCOMPARE(int(world.progress->entries.size()), progressShown);
        QCOMPARE(world.progress->openCount(), 0);
        QCOMPARE(env.clock().pendingTimers(), 0);
        QCOMPARE(connects(world), 2);
        QCOMPARE(world.alerts->waitedAlerts.size(), 2);
    }

    void pageGoneBeforeTheAlert()
    {
        TestEnvironment env;
        LinkWorld world(false);
        registerPageServices();
        world.terminals.setOutage(503);
        auto home = std::make_unique<ScreenHomeState>(viewServices());
        auto check = home->checkConfig();
        home.reset();
        waitTask(std::move(check));
        QVERIFY(env.log().contains(QStringLiteral("Failed connect to terminals")));
        // The error is handled before the check ends: no alert was asked for and nothing waits
        // on the clock to ask for one.
        QCOMPARE(world.alerts->waitedAlerts.size(), 0);
        QCOMPARE(world.alerts->openCount(), 0);
        QCOMPARE(env.clock().pendingTimers(), 0);
    }

    void debugPayloadMasksThePin()
    {
        TestEnvironment env;
        LinkWorld world(false);
        registerPageServices();
        di::get<ServiceTerminals>()->setData(ConnectResponse::fromJson(JsonText::parse(world.terminals.connectResponseBody())));
        ScreenHomeState home(viewServices());
        const Json payload = home.onDebugTap();
        QCOMPARE(QString::fromStdString(payload["terminalId"].get<std::string>()), world.terminalId());
        QCOMPARE(payload["config"]["settings_pin"].get<std::string>(), std::string("***"));
        QCOMPARE(payload["config"]["session_timeout_minutes"].get<int>(), 240);

        // The debug overlay's tree and its export, searched or not, never show the PIN.
        const std::optional<DebugPayload> shown = home.debugPayload();
        QVERIFY(shown);
        QCOMPARE(shown->title(), QStringLiteral("ScreenHome"));
        for (const QString &search : {QString(), QStringLiteral("pin"), QStringLiteral("9361")}) {
            const QString exported = shown->toFilteredText(search);
            QVERIFY2(!exported.contains(QStringLiteral("9361")), qPrintable(exported));
        }
        QVERIFY(shown->toFilteredText(QStringLiteral("pin")).contains(QStringLiteral("settings_pin: ***")));
    }
};

GS_TEST_MAIN(TestScreenHomeLink)
#include "test_screen_home_link.moc"
