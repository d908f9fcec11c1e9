// The home screen's link check with a real broker: connect and subscribe succeed; a refused
// subscription is only logged and left to the subscription check.

#include "quorel/services/service_quorel_build_config.h"
#include "quorel/services/service_quorel_design.h"
#include "support/ui/service_display_scale.h"
#include "core/services/service_terminals.h"
#include "views/home/screen_home_state.h"
#include "clock_driver.h"
#include "link_world.h"
#include "support/di/service_registry.h"
#include "test_broker.h"
#include "test_support.h"
#include "view_world.h"
#include "test_main.h"

#include <QtTest>

// Two cases run the check against a fresh environment and fake backend, one with the subscription
// accepted and one with it refused. Each drives checkConfig on the environment's clock until the
// task ends, then judges the outcome from what the fakes recorded and from the state left in
// ServiceTerminals. Services have to be registered before ScreenHomeState is built from them.
class TestScreenHomeBroker : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failure here makes Qt Test skip the test functions, so a missing broker is reported
        // once.
        QVERIFY2(TestBroker::port() > 0, "the test broker is not running");
        qputenv("GUEST_SCREEN_KEYCHAIN", "off");
    }

    void connectsAndSubscribes()
    {
        TestEnvironment env;
        LinkWorld world;
        registerPageServices();
        ScreenHomeState home(viewServices());
        driveTask(env.clock(), home.checkConfig());
        QCOMPARE(world.terminals.connectsAnswered(), 1);
        QCOMPARE(world.terminals.requestsTo(QStringLiteral("/tasks")).size(), 1);
        QVERIFY(di::get<ServiceTerminals>()->subscribedAt().has_value());
        QCOMPARE(world.alerts->waitedAlerts.size(), 0);
    }

    void refusedSubscriptionIsOnlyLogged()
    {
        TestEnvironment env;
        LinkWorld world;
        registerPageServices();
        // Has to come before checkConfig, which subscribes while it is being driven.
        world.terminals.setTaskStatus(2);
        ScreenHomeState home(viewServices());
        driveTask(env.clock(), home.checkConfig());
        QVERIFY(env.log().contains(QStringLiteral("Failed subscribe to updates, повтор через таймер подписки")));
        QCOMPARE(world.reporter->exceptions.size(), 1);
        QCOMPARE(world.alerts->waitedAlerts.size(), 0);
        // The logged line leaves the retry to this timer, so it must still be running after the
        // check ends.
        QVERIFY(di::get<ServiceTerminals>()->isSubscriptionTimerActive());
    }
};

GS_TEST_MAIN(TestScreenHomeBroker)
#include "test_screen_home_broker.moc"
