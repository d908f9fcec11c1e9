// The link comes back by itself: each fault ends with the screen showing the next context that
// the plugin publishes, without anyone stepping in. Real broker, backend fakes on loopback; the
// program's timers (debounce, back-off, settle, limits) run on the virtual clock, driven while
// the broker works.

#include "core/services/service_app_context.h"
#include "core/services/service_auth.h"
#include "core/services/service_connection_health.h"
#include "core/services/service_payloads.h"
#include "core/services/service_rabbit.h"
#include "core/services/service_reconnect_manager.h"
#include "core/services/service_terminals.h"
#include "clock_driver.h"
#include "link_steps.h"
#include "link_world.h"
#include "support/di/service_registry.h"
#include "test_broker.h"
#include "test_support.h"
#include "test_main.h"

#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Listening again after a rebuild that the link started by itself.
bool recovered(LinkWorld &world, int connectsBefore)
{
    return world.terminals.connectsAnswered() > connectsBefore && world.rabbit()->isConnected()
        && !world.reconnectManager()->isRunning() && !world.reconnectManager()->isDebouncePending();
}

} // namespace

class TestLinkRecovery : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        qputenv("GUEST_SCREEN_KEYCHAIN", "off");
        QVERIFY2(TestBroker::port() > 0, "the test broker is not running");
    }

    // A fault that ends the screen's consumer: the link asks for a rebuild with the reason the
    // health monitor counts, rebuilds at once (no failed attempt, nothing shown to the guest),
    // subscribes again and shows the next context.
    void theLinkRebuildsAfterAFault_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("tokensIssued");
        QTest::newRow("the broker closes the connection") << "closeConnections" << "rabbit_consumer_done" << 1;
        QTest::newRow("the queue is deleted") << "deleteQueue" << "rabbit_consumer_done" << 1;
        // The connect meets 401: the token is renewed once and the request repeated.
        QTest::newRow("the token expires, then the broker closes the connection")
            << "expireTokenAndCloseConnections" << "rabbit_consumer_done" << 2;
    }

    void theLinkRebuildsAfterAFault()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        QFETCH(int, tokensIssued);
        TestEnvironment env;
        LinkWorld world;
        QVERIFY(bringUp(env, world));
        QVERIFY(showsNext(env, world, QStringLiteral("1")));
        QCOMPARE(world.token.issued(), 1);

        if (fault == QLatin1String("closeConnections")) {
            TestBroker::closeAllConnections();
        } else if (fault == QLatin1String("deleteQueue")) {
            TestBroker::deleteQueue(world.queueName());
        } else {
            world.token.expireTokens();
            TestBroker::closeAllConnections();
        }
        QVERIFY(driveUntil(env.clock(), [&] { return recovered(world, 1); }, 120s));
        QVERIFY(env.log().contains(QStringLiteral("Rabbit consumer завершен queue[%1]").arg(world.queueName())));
        QVERIFY2(env.log().contains(QStringLiteral("ServiceReconnectManager[%1]: запрос полного реконнекта").arg(reason)),
                 qPrintable(env.log().matching(QStringLiteral("запрос полного реконнекта")).join(QLatin1Char('\n'))));
        QVERIFY(env.log().contains(QStringLiteral("полный реконнект успешен")));
        QCOMPARE(world.token.issued(), tokensIssued);
        QCOMPARE(world.reconnectManager()->attempt(), 0);
        QVERIFY(world.alerts->alerts.isEmpty());
        // The rebuild subscribed again.
        QCOMPARE(world.health()->subscribeSuccesses(), 2);
        QVERIFY(showsNext(env, world, QStringLiteral("2")));
    }

    // The consumer that a rebuild started ends while the rebuild still waits for its subscribe:
    // the loss queues one more rebuild, which runs right after (long before the next
    // subscription check could notice).
    void aConsumerLostDuringARebuildLeadsToOneMoreRebuild()
    {
        TestEnvironment env;
        LinkWorld world;
        QVERIFY(bringUp(env, world));
        QVERIFY(showsNext(env, world, QStringLiteral("1")));

        auto manager = world.reconnectManager();
        world.terminals.setHolding(true);
        manager->runFullReconnect(QStringLiteral("таймер"));
        QVERIFY(driveUntil(env.clock(), [&] { return world.terminals.heldCount() == 1; }, 10s));
        world.terminals.release();
        // Listening again; the subscribe of the rebuild is held at the backend.
        QVERIFY(driveUntil(env.clock(), [&] { return world.terminals.heldCount() == 1 && world.rabbit()->hasOpenConsumer(); }, 30s));
        QVERIFY(manager->isRunning());

        TestBroker::closeAllConnections();
        QVERIFY(driveUntil(env.clock(), [&] { return !world.rabbit()->hasOpenConsumer(); }, 10s));
        QVERIFY(env.log().contains(QStringLiteral("ServiceReconnectManager[rabbit_consumer_done]: реконнект уже выполняется, поставим в очередь повтор")));
        world.terminals.setHolding(false);
        world.terminals.release();
        QVERIFY(driveUntil(env.clock(), [&] { return recovered(world, 2); }, 30s));
        QVERIFY(env.log().contains(QStringLiteral("ServiceReconnectManager[rabbit_consumer_done]: старт полного реконнекта")));
        QVERIFY(showsNext(env, world, QStringLiteral("2")));
    }

    // However the consumer was lost without a rebuild being asked for, the subscription check
    // finds the screen connected but deaf and rebuilds the link.
    void theSubscriptionCheckRebuildsADeafLink()
    {
        TestEnvironment env;
        LinkWorld world;
        QVERIFY(bringUp(env, world));
        QVERIFY(showsNext(env, world, QStringLiteral("1")));

        // A stop never asks for a rebuild.
        driveTask(env.clock(), world.rabbit()->stopListen());
        QVERIFY(!world.rabbit()->hasOpenConsumer());
        QVERIFY(world.reconnectManager()->isIdle());
        QVERIFY(driveUntil(env.clock(), [&] { return recovered(world, 1); }, 70s));
        QVERIFY(env.log().contains(QStringLiteral("_onSubscriptionTimerFire: consumer не открыт, полный reconnect")));
        QVERIFY(env.log().contains(QStringLiteral("ServiceReconnectManager[rabbit_consumer_missing]: запрос полного реконнекта")));
        QVERIFY(showsNext(env, world, QStringLiteral("2")));
    }

    // The identity server refuses the renewal (the login data are dropped) and later recovers:
    // every rebuild first asks for a new token, at the pace of the back-off, until one comes.
    void aRefusedRenewalIsOvercomeOnceTheIdentityServerAnswersAgain()
    {
        TestEnvironment env;
        LinkWorld world;
        QVERIFY(bringUp(env, world));
        QVERIFY(showsNext(env, world, QStringLiteral("1")));

        auto manager = world.reconnectManager();
        world.token.setRefusing(true);
        world.token.expireTokens();
        TestBroker::closeAllConnections();
        QVERIFY(driveUntil(env.clock(), [&] { return manager->attempt() >= 4 && !manager->isRunning(); }, 120s));
        QVERIFY(!di::get<ServiceAuth>()->isContainsToken());
        QVERIFY(env.log().contains(QStringLiteral("sendConnect: нет данных входа, запрашиваем новый токен")));
        // One grant per rebuild: the renewal on the first one's 401, then one before each retry's connect.
        QCOMPARE(world.token.requestsTo(world.token.tokenPath()).size(), 1 + manager->attempt());
        QCOMPARE(world.token.issued(), 1);

        world.token.setRefusing(false);
        QVERIFY(driveUntil(env.clock(), [&] { return manager->attempt() == 0 && recovered(world, 1); }, 120s));
        QCOMPARE(world.token.issued(), 2);
        QVERIFY(showsNext(env, world, QStringLiteral("2")));
    }

    // The backend answers 401 to the link's requests even after a fresh token (its key set is
    // briefly away): every rebuild fails and is retried, each with a new token by the password
    // grant first, and the launch payload is never forgotten; once the backend takes tokens
    // again the screen shows the next context by itself.
    void a401ThatOutlivesTheRenewalNeverForgetsThePayload()
    {
        TestEnvironment env;
        LinkWorld world;
        QVERIFY(bringUp(env, world));
        QVERIFY(showsNext(env, world, QStringLiteral("1")));

        auto manager = world.reconnectManager();
        world.terminals.setOutage(401);
        TestBroker::closeAllConnections();
        QVERIFY(driveUntil(env.clock(), [&] { return manager->attempt() >= 3 && !manager->isRunning(); }, 120s));
        QVERIFY(di::get<ServicePayloads>()->payload().has_value());
        QVERIFY(env.log().contains(QStringLiteral("sendConnect: нет данных входа, запрашиваем новый токен")));
        QVERIFY(world.alerts->alerts.isEmpty());

        world.terminals.setOutage(std::nullopt);
        QVERIFY(driveUntil(env.clock(), [&] { return manager->attempt() == 0 && recovered(world, 1); }, 120s));
        QVERIFY(di::get<ServicePayloads>()->payload().has_value());
        QVERIFY(showsNext(env, world, QStringLiteral("2")));
    }

    void theBrokerStopsAndStartsAgain()
    {
        TestEnvironment env;
        LinkWorld world;
        QVERIFY(bringUp(env, world));
        QVERIFY(showsNext(env, world, QStringLiteral("1")));

        TestBroker::stopApp();
        // While the broker is away, rebuilds fail and are retried with growing waits.
        const bool retried = driveUntil(env.clock(), [&] { return world.reconnectManager()->attempt() >= 3; }, 300s);
        TestBroker::startApp();
        QVERIFY(retried);
        QVERIFY(env.log().contains(QStringLiteral("планируем повтор attempt[1] delaySec[2]")));
        QVERIFY(env.log().contains(QStringLiteral("планируем повтор attempt[2] delaySec[4]")));

        QVERIFY(driveUntil(env.clock(), [&] { return world.reconnectManager()->attempt() == 0 && recovered(world, 1); }, 600s));
        QVERIFY(showsNext(env, world, QStringLiteral("2")));
    }

    void theBackendAnswers500ForAWhile()
    {
        TestEnvironment env;
        LinkWorld world;
        QVERIFY(bringUp(env, world));
        QVERIFY(showsNext(env, world, QStringLiteral("1")));

        world.terminals.setOutage(500);
        TestBroker::closeAllConnections();
        QVERIFY(driveUntil(env.clock(), [&] { return world.reconnectManager()->attempt() >= 4; }, 300s));
        QVERIFY(env.log().contains(QStringLiteral("шаг[sendConnect]")));
        QCOMPARE(world.health()->reconnectFailures(), world.reconnectManager()->attempt());
        // Nothing is shown to the guest for this.
        QVERIFY(world.alerts->alerts.isEmpty());

        world.terminals.setOutage(std::nullopt);
        QVERIFY(driveUntil(env.clock(), [&] { return world.reconnectManager()->attempt() == 0 && recovered(world, 1); }, 300s));
        QVERIFY(showsNext(env, world, QStringLiteral("2")));
    }

    void aRebuildWithoutLaunchPayloadFailsAtItsSubscribeStep()
    {
        TestEnvironment env;
        LinkWorld world;
        world.setLaunchPayload(false);
        driveTask(env.clock(), world.reconnectManager()->runFullReconnect(QStringLiteral("таймер")));
        QVERIFY(env.log().contains(QStringLiteral("ServiceReconnectManager[таймер]: шаг[sendConnect] успешен")));
        QVERIFY(env.log().contains(QStringLiteral("ServiceReconnectManager[таймер]: ошибка шага[guest_screen_subscribe]")));
        QVERIFY(env.log().contains(QStringLiteral("sendSubscribe вернул null")));
        QVERIFY(world.reconnectManager()->isRetryPending());
        QCOMPARE(world.reconnectManager()->attempt(), 1);
    }
};

GS_TEST_GUILESS_MAIN(TestLinkRecovery)
#include "test_link_recovery.moc"
