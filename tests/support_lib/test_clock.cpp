/*
 * Checks that timers and delayed coroutines follow a virtual clock, so hours pass in a test
 * without waiting. The tests on virtual time first build a TestEnvironment, then start a Timer, a
 * UtilsTimer or a coroutine, and move env.clock() with advance(). Callbacks run inside that call,
 * so counters can be compared right after it. The environment is declared before the timers and is
 * therefore destroyed after them. The last test instead installs the system clock and waits on a
 * real event loop.
 */
#include "support/di/service_registry.h"
#include "support/time/timer.h"
#include "support/time/virtual_clock.h"
#include "support/utils/utils_timer.h"
#include "program_wiring.h"
#include "test_support.h"
#include "test_main.h"

#include <QCoro/QCoroTask>
#include <QtTest>

using namespace std::chrono_literals;

class TestClock : public QObject {
    Q_OBJECT

private slots:
    void oneShotFiresOnceWhenDue()
    {
        TestEnvironment env;
        int fired = 0;
        Timer timer;
        timer.startOnce(60s, [&] { ++fired; });
        env.clock().advance(59s);
        QCOMPARE(fired, 0);
        env.clock().advance(1s);
        QCOMPARE(fired, 1);
        env.clock().advance(10min);
        QCOMPARE(fired, 1);
        QVERIFY(!timer.isActive());
    }

    // A wall clock set back or forward (setNow) neither fires nor delays a timer, and leaves
    // the monotonic time where it was, as on a real machine; advancing moves both.
    void aWallClockJumpMovesNeitherTimersNorMonotonicTime_data()
    {
        QTest::addColumn<qint64>("jumpHours");
        QTest::newRow("set back a day") << qint64(-24);
        QTest::newRow("set forward a day") << qint64(24);
    }

    void aWallClockJumpMovesNeitherTimersNorMonotonicTime()
    {
        QFETCH(qint64, jumpHours);
        TestEnvironment env;
        int fired = 0;
        Timer timer;
        timer.startOnce(60s, [&] { ++fired; });
        const auto steady = env.clock().steadyNow();
        const auto wall = env.clock().nowPoint();
        // With -24 the wall clock lands a day before the timer was started, yet the timer stays
        // due after 60 s of monotonic time.
        env.clock().setNow(wall + std::chrono::hours(jumpHours));
        QCOMPARE(fired, 0);
        QCOMPARE(env.clock().steadyNow(), steady);
        env.clock().advance(59s);
        QCOMPARE(fired, 0);
        env.clock().advance(1s);
        QCOMPARE(fired, 1);
        QCOMPARE(env.clock().steadyNow() - steady, std::chrono::steady_clock::duration(60s));
        // The wall clock keeps the jump and adds the advance: for -24 it ends 23 h 59 min before
        // its first reading.
        QCOMPARE(env.clock().nowPoint(), wall + std::chrono::hours(jumpHours) + 60s);
    }

    void periodicFiresOnEveryPeriodWithTheClockAtItsDueTime()
    {
        TestEnvironment env;
        const auto start = env.clock().nowPoint();
        QList<qint64> seconds;
        Timer timer;
        // Reading the clock inside the callback shows that advance(2h) stops at each due time
        // instead of jumping to the end. The fourth period ends exactly at 7200 s and still fires.
        timer.startPeriodic(30min, [&] {
            seconds.append(std::chrono::duration_cast<std::chrono::seconds>(env.clock().nowPoint() - start).count());
        });
        env.clock().advance(2h);
        QCOMPARE(seconds, (QList<qint64>{1800, 3600, 5400, 7200}));
    }

    void timersFireInDueOrderThenSchedulingOrder()
    {
        TestEnvironment env;
        QStringList order;
        Timer a, b, c;
        // a and c are both due at 2 s, so the order of the startOnce calls decides between them.
        a.startOnce(2s, [&] { order << "a"; });
        b.startOnce(1s, [&] { order << "b"; });
        c.startOnce(2s, [&] { order << "c"; });
        env.clock().advance(5s);
        QCOMPARE(order, (QStringList{"b", "a", "c"}));
    }

    void cancelledOrDestroyedTimerNeverFires()
    {
        TestEnvironment env;
        int fired = 0;
        Timer kept;
        kept.startOnce(1s, [&] { ++fired; });
        kept.cancel();
        {
            Timer scoped;
            scoped.startOnce(1s, [&] { ++fired; });
        }
        env.clock().advance(1min);
        QCOMPARE(fired, 0);
        QCOMPARE(env.clock().pendingTimers(), 0);
    }

    void callbackMayRestartItsOwnTimer()
    {
        TestEnvironment env;
        int fired = 0;
        Timer timer;
        // A std::function can be captured by its own lambda, which is how tick passes itself to
        // startOnce again.
        std::function<void()> tick = [&] {
            ++fired;
            timer.startOnce(10s, tick);
        };
        timer.startOnce(10s, tick);
        env.clock().advance(35s);
        // Due at 10, 20 and 30 s; the next start is due at 40 s, beyond the 35 s advanced.
        QCOMPARE(fired, 3);
    }

    void delayResumesACoroutineOnTheVirtualClock()
    {
        TestEnvironment env;
        bool resumed = false;
        // A coroutine lambda takes what it needs as parameters: its captures die with the
        // lambda object, before the coroutine resumes.
        auto task = [](bool &flag) -> QCoro::Task<> {
            // A QCoro task starts at once, so the coroutine is already waiting here when the clock
            // is first advanced.
            co_await delay(5min);
            flag = true;
        }(resumed);
        env.clock().advance(4min);
        QVERIFY(!resumed);
        env.clock().advance(1min);
        QVERIFY(resumed);
    }

    void utilsTimerFromTheRegistryIsStartedAndRestartable()
    {
        TestEnvironment env;
        registerProgramWiring();
        int ticks = 0;
        auto timer = di::get<UtilsTimer, Clock::Duration, UtilsTimer::Callback>(
            60s, [&](UtilsTimer &) { ++ticks; });
        // The registry hands out a timer already started; one built directly, as in the next test,
        // needs start().
        QVERIFY(timer->isActive());
        // Starting twice leaves exactly one running timer.
        timer->start();
        timer->start();
        QCOMPARE(env.clock().pendingTimers(), 1);
        env.clock().advance(3min);
        QCOMPARE(ticks, 3);
        timer->cancel();
        env.clock().advance(3min);
        QCOMPARE(ticks, 3);
    }

    void utilsTimerCallbackReceivesTheTimerAndMayCancelIt()
    {
        TestEnvironment env;
        int ticks = 0;
        UtilsTimer timer(1s, [&](UtilsTimer &self) {
            if (++ticks == 2) {
                self.cancel();
            }
        });
        timer.start();
        env.clock().advance(10s);
        // The cancel at 2 s holds for the remaining 8 s of the same advance.
        QCOMPARE(ticks, 2);
    }

    void systemClockTimerFiresThroughTheEventLoop()
    {
        Clock::installSystemClock();
        bool fired = false;
        Timer timer;
        timer.startOnce(1ms, [&] { fired = true; });
        // QTRY_VERIFY runs the event loop while it polls, which the timer needs to fire.
        QTRY_VERIFY(fired);
    }
};

GS_TEST_GUILESS_MAIN(TestClock)
#include "test_clock.moc"
