// The full-reconnect manager's timing: debounce, one rebuild at a time with a queued repeat,
// back-off, the step limit, cancel and disposal. The rebuilds fail at their connect step (the
// backend fake answers 500), so no broker is involved; time runs on the virtual clock.

#include "core/services/service_connection_health.h"
#include "core/services/service_rabbit.h"
#include "core/services/service_reconnect_manager.h"
#include "core/services/service_terminals.h"
#include "clock_driver.h"
#include "link_world.h"
#include "support/di/service_registry.h"
#include "support/time/retry_jitter.h"
#include "test_support.h"
#include "test_main.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Drives a reconnect manager through rebuilds that cannot succeed and judges it by its state
// getters and by the lines it writes to the log. A test that runs rebuilds sets up an environment
// (clock and log) first, then the world with its fake backend, then the manager. Advancing the
// virtual clock makes the debounce and retry timers fire; the failure that follows arrives
// asynchronously, so a test has to settle before it advances again. Start lines in the log are the
// measure of how many rebuilds ran.
int starts(TestEnvironment &env)
{
    // The text leaves out source and attempt, so direct runs, debounced requests and retries all
    // count.
    return env.log().matching(QStringLiteral("старт полного реконнекта")).size();
}

// Waits until the running rebuild has failed and its retry is armed.
bool failedAndRetrying(ServiceReconnectManager &manager)
{
    // Not running is also true before a rebuild begins, so the armed retry is what shows that the
    // failure has been handled.
    return settleUntil([&] { return !manager.isRunning() && manager.isRetryPending(); });
}

} // namespace

class TestReconnectManager : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("GUEST_SCREEN_KEYCHAIN", "off"); }

    // The wait is 2 to the power of the attempt, in seconds, capped at 60: attempt 5 gives 32,
    // attempt 6 would give 64 and is cut to 60.
    void retryDelays_data()
    {
        QTest::addColumn<int>("attempt");
        QTest::addColumn<int>("seconds");
        QTest::newRow("1") << 1 << 2;
        QTest::newRow("2") << 2 << 4;
        QTest::newRow("3") << 3 << 8;
        QTest::newRow("4") << 4 << 16;
        QTest::newRow("5") << 5 << 32;
        QTest::newRow("6") << 6 << 60;
        QTest::newRow("40") << 40 << 60;
        // 2 to the power of 100000 fits no integer type, so the cap has to hold without computing
        // the full power.
        QTest::newRow("100000") << 100000 << 60;
    }

    void retryDelays()
    {
        QFETCH(int, attempt);
        QFETCH(int, seconds);
        QCOMPARE(ServiceReconnectManager::retryDelay(attempt), std::chrono::seconds(seconds));
    }

    // Each request restarts the two-second wait. With requests at 0, 1 and 2 seconds the start is
    // due at 4 seconds; a wait counted from the first request would have fired at 2.
    void requestsCloserThanTwoSecondsCollapseIntoOne()
    {
        TestEnvironment env;
        LinkWorld world(false);
        world.terminals.setOutage(500);
        auto manager = world.reconnectManager();
        manager->requestFullReconnect(QStringLiteral("rabbit_consumer_done"));
        env.clock().advance(1s);
        manager->requestFullReconnect(QStringLiteral("rabbit_consumer_error"));
        env.clock().advance(1s);
        manager->requestFullReconnect(QStringLiteral("rabbit_queue_setup_error"));
        // Reaches 3.9 seconds, 100 ms before the debounce that the last request restarted runs
        // out.
        env.clock().advance(1900ms);
        QCOMPARE(starts(env), 0);
        env.clock().advance(100ms);
        QCOMPARE(starts(env), 1);
        // The rebuild carries the source of the last request, and the collapsed requests count as
        // a single attempt.
        QVERIFY(env.log().contains(QStringLiteral("ServiceReconnectManager[rabbit_queue_setup_error]: старт полного реконнекта attempt[1]")));
        QVERIFY(failedAndRetrying(*manager));
        QCOMPARE(env.log().matching(QStringLiteral("запрос полного реконнекта")).size(), 3);
        QCOMPARE(starts(env), 1);
    }

    void requestsWithoutLaunchPayloadAreSkipped()
    {
        TestEnvironment env;
        LinkWorld world(false);
        world.setLaunchPayload(false);
        auto manager = world.reconnectManager();
        manager->requestFullReconnect(QStringLiteral("rabbit_consumer_done"));
        // The request is turned away before the debounce is armed, so no timer is left that could
        // start a rebuild later.
        QVERIFY(env.log().contains(QStringLiteral("ServiceReconnectManager[rabbit_consumer_done]: pluginConnectionData == null, пропускаем")));
        QVERIFY(!manager->isDebouncePending());
        env.clock().advance(10s);
        QCOMPARE(starts(env), 0);
    }

    // The first rebuild is run directly, without a debounce; the eight that follow come from the
    // retry timer alone.
    void failedRebuildsBackOffUpToAMinuteForEver()
    {
        TestEnvironment env;
        LinkWorld world(false);
        world.terminals.setOutage(500);
        auto manager = world.reconnectManager();
        waitTask(manager->runFullReconnect(QStringLiteral("таймер")));
        QVERIFY(failedAndRetrying(*manager));
        QVERIFY(env.log().contains(QStringLiteral("ServiceReconnectManager[таймер]: ошибка шага[sendConnect]")));
        QVERIFY(env.log().contains(QStringLiteral("ServiceReconnectManager[таймер]: ошибка полного реконнекта")));

        // The repeated 60s show that the manager neither gives up nor waits longer once the cap is
        // reached.
        const QList<int> delays{2, 4, 8, 16, 32, 60, 60, 60};
        // Each pass begins with a retry already armed by the failure before it. In the first pass
        // attempt 1 has failed, the log announces 2 seconds, and the start that follows is logged
        // as attempt 2.
        for (int i = 0; i < delays.size(); ++i) {
            const int attempt = i + 1;
            QVERIFY2(env.log().contains(QStringLiteral("ServiceReconnectManager[таймер]: планируем повтор attempt[%1] delaySec[%2]").arg(attempt).arg(delays[i])),
                     qPrintable(QString::number(attempt)));
            QCOMPARE(manager->attempt(), attempt);
            const int before = starts(env);
            env.clock().advance(std::chrono::seconds(delays[i]) - 100ms);
            QCOMPARE(starts(env), before);
            env.clock().advance(100ms);
            QCOMPARE(starts(env), before + 1);
            QVERIFY(env.log().contains(QStringLiteral("старт полного реконнекта attempt[%1]").arg(attempt + 1)));
            // The next retry is armed only once this rebuild has failed; advancing the clock
            // earlier would find no timer to fire.
            QVERIFY(failedAndRetrying(*manager));
        }
        // One direct rebuild and eight retries make nine failures. Each scheduled a retry, and the
        // ninth is still waiting.
        QCOMPARE(world.health()->reconnectFailures(), delays.size() + 1);
        QCOMPARE(world.health()->reconnectsScheduled(), delays.size() + 1);
        // The flags are cleared after every rebuild.
        QVERIFY(!world.rabbit()->isFullReconnectInProgress());
    }

    // The retries are spread over a quarter of each wait either way; the spread is drawn from
    // the installed jitter, here a fixed draw so that the waits are exact.
    void failedRebuildsRetryAfterSpreadWaits_data()
    {
        QTest::addColumn<double>("draw");
        QTest::addColumn<QList<int>>("waitsMs");
        // A draw of -1 takes off the full quarter: 2 s becomes 1.5 s and the capped 60 s becomes
        // 45 s.
        QTest::newRow("shortest") << -1.0 << QList<int>{1500, 3000, 6000, 12000, 24000, 45000, 45000};
        // The spread is applied after the cap, so the longest wait is 75 s and not 60 s.
        QTest::newRow("longest") << 1.0 << QList<int>{2500, 5000, 10000, 20000, 40000, 75000, 75000};
        // -0.4 of a quarter is a tenth: 2000 ms becomes 1800 ms.
        QTest::newRow("a tenth early") << -0.4 << QList<int>{1800, 3600, 7200, 14400, 28800, 54000, 54000};
        QTest::newRow("none") << 0.0 << QList<int>{2000, 4000, 8000, 16000, 32000, 60000, 60000};
    }

    void failedRebuildsRetryAfterSpreadWaits()
    {
        QFETCH(double, draw);
        QFETCH(QList<int>, waitsMs);
        TestEnvironment env;
        // Has to be in place before the first failure, whose retry wait already depends on the
        // draw.
        RetryJitter::install(std::make_shared<RetryJitter>(RetryJitter::fixed(draw)));
        LinkWorld world(false);
        world.terminals.setOutage(500);
        auto manager = world.reconnectManager();
        waitTask(manager->runFullReconnect(QStringLiteral("таймер")));
        QVERIFY(failedAndRetrying(*manager));
        for (int i = 0; i < waitsMs.size(); ++i) {
            const int attempt = i + 1;
            // The log gives seconds without trailing zeros: 1500 ms reads "1.5" and 2000 ms reads
            // "2". Dividing by 1000.0 keeps the fraction that integer division would drop.
            QVERIFY2(env.log().contains(QStringLiteral("ServiceReconnectManager[таймер]: планируем повтор attempt[%1] delaySec[%2]")
                                            .arg(attempt)
                                            .arg(QString::number(waitsMs[i] / 1000.0))),
                     qPrintable(QString::number(attempt)));
            const int before = starts(env);
            env.clock().advance(std::chrono::milliseconds(waitsMs[i]) - 1ms);
            QCOMPARE(starts(env), before);
            env.clock().advance(1ms);
            QCOMPARE(starts(env), before + 1);
            QVERIFY(failedAndRetrying(*manager));
        }
    }

    void aRequestDuringARebuildQueuesOneRepeat()
    {
        TestEnvironment env;
        LinkWorld world(false);
        world.terminals.setOutage(500);
        world.terminals.setHolding(true);
        auto manager = world.reconnectManager();
        // Not awaited: the backend holds its answer, so the rebuild cannot end before the release
        // further down.
        manager->runFullReconnect(QStringLiteral("таймер"));
        QVERIFY(settleUntil([&] { return world.terminals.heldCount() == 1; }));
        QVERIFY(manager->isRunning());
        QVERIFY(world.rabbit()->isFullReconnectInProgress());

        // The debounce runs even during a rebuild; only when its 2 seconds are over does the
        // manager find itself busy and queue the repeat.
        manager->requestFullReconnect(QStringLiteral("rabbit_consumer_done"));
        env.clock().advance(2s);
        QVERIFY(env.log().contains(QStringLiteral("ServiceReconnectManager[rabbit_consumer_done]: реконнект уже выполняется, поставим в очередь повтор")));
        manager->requestFullReconnect(QStringLiteral("rabbit_consumer_error"));
        env.clock().advance(2s);
        QVERIFY(manager->hasQueuedRepeat());
        // There is one place in the queue, and the later request replaces the source of the
        // earlier one.
        QCOMPARE(manager->queuedSource(), std::optional<QString>(QStringLiteral("rabbit_consumer_error")));
        QCOMPARE(starts(env), 1);

        // The rebuild ends; the repeat is requested again (debounced) with the latest source.
        world.terminals.release();
        QVERIFY(settleUntil([&] { return !manager->isRunning(); }));
        QVERIFY(!manager->hasQueuedRepeat());
        QVERIFY(!world.rabbit()->isFullReconnectInProgress());
        // One of the two lines comes from this test's own request, the other from the manager
        // asking again when the rebuild ended.
        QCOMPARE(env.log().matching(QStringLiteral("ServiceReconnectManager[rabbit_consumer_error]: запрос полного реконнекта")).size(), 2);
        QVERIFY(manager->isDebouncePending());
        // Lifted before the clock moves, so that the repeat is answered and not held as the first
        // rebuild was.
        world.terminals.setHolding(false);
        env.clock().advance(2s);
        // Just one more start, although the first back-off wait would also be 2 seconds.
        QCOMPARE(starts(env), 2);
    }

    void aDirectRebuildCancelsThePendingRetry()
    {
        TestEnvironment env;
        LinkWorld world(false);
        world.terminals.setOutage(500);
        auto manager = world.reconnectManager();
        waitTask(manager->runFullReconnect(QStringLiteral("rabbit_consumer_done")));
        QVERIFY(failedAndRetrying(*manager));
        QCOMPARE(manager->attempt(), 1);

        env.clock().advance(1s);
        // A direct run keeps the attempt count: this is attempt 2, so its failure plans 4 seconds,
        // due 5 seconds into the test.
        waitTask(manager->runFullReconnect(QStringLiteral("таймер")));
        QVERIFY(failedAndRetrying(*manager));
        QVERIFY(env.log().contains(QStringLiteral("ServiceReconnectManager[таймер]: планируем повтор attempt[2] delaySec[4]")));
        // The first retry (due 1 second later) never runs.
        env.clock().advance(3900ms);
        // At 4.9 seconds the first retry's time, 2 seconds, is long past; a timer left armed would
        // have made this 3.
        QCOMPARE(starts(env), 2);
        env.clock().advance(100ms);
        QCOMPARE(starts(env), 3);
        QVERIFY(env.log().contains(QStringLiteral("ServiceReconnectManager[таймер]: старт полного реконнекта attempt[3]")));
    }

    void cancelPendingStopsTheRetries()
    {
        TestEnvironment env;
        LinkWorld world(false);
        world.terminals.setOutage(500);
        auto manager = world.reconnectManager();
        waitTask(manager->runFullReconnect(QStringLiteral("таймер")));
        QVERIFY(failedAndRetrying(*manager));
        manager->cancelPending();
        QVERIFY(!manager->isRetryPending());
        // Far beyond the longest wait between retries, even with the full spread.
        env.clock().advance(10min);
        QCOMPARE(starts(env), 1);
    }

    void afterDisposalNothingRuns()
    {
        TestEnvironment env;
        LinkWorld world(false);
        world.terminals.setOutage(500);
        auto manager = world.reconnectManager();
        manager->requestFullReconnect(QStringLiteral("rabbit_consumer_done"));
        // Disposed while a debounce is pending, so this covers the timer already armed as well as
        // the two calls made afterwards.
        manager->onDispose();
        QVERIFY(manager->isDisposed());
        manager->requestFullReconnect(QStringLiteral("rabbit_consumer_error"));
        waitTask(manager->runFullReconnect(QStringLiteral("таймер")));
        env.clock().advance(10min);
        QCOMPARE(starts(env), 0);
        // The backend saw no request either, which the count of start lines alone would not prove.
        QVERIFY(world.terminals.requests().isEmpty());
    }

    void aStepThatTakesLongerThan45SecondsFails()
    {
        TestEnvironment env;
        LinkWorld world(false);
        // A broker address that accepts connections and never answers: the listener's start
        // hangs inside the connect step.
        QTcpServer silent;
        // Port 0 lets the system pick a free port, read back below with serverPort().
        QVERIFY(silent.listen(QHostAddress::LocalHost, 0));
        world.terminals.setBroker(FakeTerminalBackend::Broker{QStringLiteral("127.0.0.1"), QString::number(silent.serverPort()),
                                                              QStringLiteral("guest"), QStringLiteral("guest"), QStringLiteral("/")});
        auto manager = world.reconnectManager();
        const auto started = env.clock().nowPoint();
        manager->runFullReconnect(QStringLiteral("таймер"));
        // The step got as far as the listener's start, which hangs there.
        QVERIFY(settleUntil([&] { return world.rabbit()->isStarting(); }));
        // Settling must not have moved the clock, or the 45 seconds could not be measured from
        // this point.
        QVERIFY(env.clock().nowPoint() == started);

        // A millisecond before 45 seconds the step still runs; at 45 seconds it has failed.
        env.clock().advanceTo(started + 45s - 1ms);
        // Lets a timeout that fired too early be delivered; without this the checks below could
        // pass merely because it was still queued.
        QCoreApplication::processEvents();
        QVERIFY(manager->isRunning());
        QVERIFY(!manager->isRetryPending());
        QVERIFY(!env.log().contains(QStringLiteral("таймаут шага")));
        env.clock().advanceTo(started + 45s);
        QVERIFY(settleUntil([&] { return manager->isRetryPending(); }));
        QVERIFY(env.log().contains(QStringLiteral("ServiceReconnectManager[таймер]: ошибка шага[sendConnect]")));
        QVERIFY(env.log().contains(QStringLiteral("ServiceReconnectManager[таймер]: таймаут шага[sendConnect]")));
        QVERIFY(!manager->isRunning());
        QCOMPARE(manager->attempt(), 1);

        // The start goes on in the background and ends on its own once the address goes away.
        QVERIFY(world.rabbit()->isStarting());
        // Driving the clock below would otherwise reach the retry, due in 2 seconds, and start
        // another rebuild.
        manager->cancelPending();
        // Closing ends only the listening. Connections already accepted stay open as children of
        // the server and are aborted one by one.
        silent.close();
        for (QTcpSocket *socket : silent.findChildren<QTcpSocket *>()) {
            socket->abort();
        }
        QVERIFY(driveUntil(env.clock(), [&] { return !world.rabbit()->isStarting(); }, 120s));
    }
};

GS_TEST_GUILESS_MAIN(TestReconnectManager)
#include "test_reconnect_manager.moc"
