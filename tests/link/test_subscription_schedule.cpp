// The subscription schedule as tables: the renewal age, when a check renews, and what a failed
// check leads to, with the exact log lines. Times are given; nothing runs.

#include "core/services/link/subscription_schedule.h"

#include "rendered_log.h"
#include "test_main.h"

#include <QtTest>

#include <ctime>
#include <limits>

namespace {

using CheckAction = SubscriptionSchedule::Check::Action;
using RecoveryAction = SubscriptionSchedule::Recovery::Action;

// The local time of the check.
QDateTime now()
{
    // The fixed noon is local time, so its offset from UTC comes from the TZ that initTestCase()
    // sets. The expected thresholds are counted back from it: a renewal age of 4 minutes gives
    // 11:56:00.000 in the log.
    return QDateTime(QDate(2025, 3, 14), QTime(12, 0), Qt::LocalTime);
}

// The monotonic time of the check.
Clock::SteadyPoint steadyNow()
{
    // Far enough from zero that the offsets in the tables, at most 75 minutes back on this clock,
    // leave a positive time. The rows depend on differences from this point, not on the value
    // itself.
    return Clock::SteadyPoint(std::chrono::hours(500));
}

// The "now" handed to check() and afterFailure(). It pairs the two fixed readings, so a stamp from
// nowPlus() with one offset has the same age on both clocks.
Clock::Stamp nowStamp()
{
    return Clock::Stamp{now(), steadyNow()};
}

// `now()` moved by `offsetMs` on both clocks (or by `wallOffsetMs` on the wall clock); nothing
// for kNone.
constexpr qint64 kNone = std::numeric_limits<qint64>::min();
// A negative offset lies in the past. nowPlus(-300000, 86400000) gives a stamp 5 minutes old on
// the monotonic clock whose wall time is 2025-03-15 12:00, as if the wall clock had been set back
// in between.
std::optional<Clock::Stamp> nowPlus(qint64 offsetMs, qint64 wallOffsetMs = kNone)
{
    // kNone must be caught before any arithmetic: it is the smallest qint64, a marker and not a
    // distance in time. The wall offset is ignored in this case.
    if (offsetMs == kNone) {
        return std::nullopt;
    }
    // For the wall offset kNone has another meaning than for the first one: not "no stamp" but
    // "the same shift as the monotonic clock".
    const qint64 wall = wallOffsetMs == kNone ? offsetMs : wallOffsetMs;
    return Clock::Stamp{now().addMSecs(wall), steadyNow() + std::chrono::milliseconds(offsetMs)};
}

} // namespace

// QtTest finds the private slots through the meta-object and pairs each test with the slot of the
// same name plus _data, running the test once per row. Renaming one of a pair without the other
// leaves the test without its table.
class TestSubscriptionSchedule : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls this slot before the other tests, so the zone is in place before the first
    // now().
    void initTestCase()
    {
        // Local time 3 hours east of UTC, without daylight saving: the log texts are fixed.
        qputenv("TZ", "MSK-3");
        // qputenv() changes just the environment; tzset() makes the C library read TZ again. In
        // this POSIX notation the sign is reversed: -3 means ahead of UTC.
        tzset();
    }

    // The accepted range is 1 to 1440 minutes, with both ends taken as they are and without a
    // warning. Values outside move to the nearer end and produce one warning that names both the
    // given and the used value.
    void sessionTimeout_data()
    {
        // The column types must match the streamed values exactly, which is why the rows wrap
        // plain numbers in qint64().
        QTest::addColumn<qint64>("given"); // kNone: the backend gives none
        QTest::addColumn<qint64>("used");
        QTest::addColumn<QString>("log"); // "" when nothing is logged
        QTest::newRow("none: 240") << kNone << qint64(240) << QString();
        QTest::newRow("1") << qint64(1) << qint64(1) << QString();
        QTest::newRow("1440") << qint64(1440) << qint64(1440) << QString();
        QTest::newRow("0") << qint64(0) << qint64(1)
                           << QStringLiteral("W session_timeout_minutes[0] вне диапазона [1..1440], используется [1]");
        QTest::newRow("negative") << qint64(-30) << qint64(1)
                                  << QStringLiteral("W session_timeout_minutes[-30] вне диапазона [1..1440], используется [1]");
        QTest::newRow("1441") << qint64(1441) << qint64(1440)
                              << QStringLiteral("W session_timeout_minutes[1441] вне диапазона [1..1440], используется [1440]");
        QTest::newRow("10^9") << qint64(1000000000) << qint64(1440)
                              << QStringLiteral("W session_timeout_minutes[1000000000] вне диапазона [1..1440], используется [1440]");
        QTest::newRow("INT64_MAX") << std::numeric_limits<qint64>::max() << qint64(1440)
                                   << QStringLiteral("W session_timeout_minutes[9223372036854775807] вне диапазона [1..1440], используется [1440]");
        // One above the minimum, because the minimum itself is kNone and would be read as "none
        // given".
        QTest::newRow("INT64_MIN + 1") << std::numeric_limits<qint64>::min() + 1 << qint64(1)
                                       << QStringLiteral("W session_timeout_minutes[-9223372036854775807] вне диапазона [1..1440], используется [1]");
    }

    // The value and its warning come from two separate calls on the same input, so each row checks
    // that they agree: a warning appears exactly when the value was moved.
    void sessionTimeout()
    {
        QFETCH(qint64, given);
        QFETCH(qint64, used);
        QFETCH(QString, log);
        const std::optional<qint64> minutes = given == kNone ? std::nullopt : std::optional<qint64>(given);
        QCOMPARE(SubscriptionSchedule::sessionTimeoutMinutes(minutes), used);
        const std::optional<LogLine> line = SubscriptionSchedule::sessionTimeoutOutOfRange(minutes);
        // A missing line becomes an empty string, which is what the rows without a warning expect.
        QCOMPARE(line ? renderedLog({*line}).value(0) : QString(), log);
    }

    // The expected ages follow three quarters of the time-out in use, rounded to whole minutes
    // with halves going up, and capped at 4. For 10 minutes that is 7.5, cut to 4; for 4 minutes
    // it is 3, below the cap.
    void renewalAge_data()
    {
        QTest::addColumn<qint64>("timeout"); // kNone: the backend gives none
        QTest::addColumn<qint64>("age");
        // Never more than 4 minutes, so that the check every minute renews at least every 5: a
        // plugin that forgot its subscribers is reached within 5.
        QTest::newRow("unknown: 240, at most 4") << kNone << qint64(4);
        QTest::newRow("240: at most 4") << qint64(240) << qint64(4);
        QTest::newRow("10: at most 4") << qint64(10) << qint64(4);
        QTest::newRow("5: 3.75 rounds to 4") << qint64(5) << qint64(4);
        QTest::newRow("4: 3") << qint64(4) << qint64(3);
        // 1.5 becomes 2, so here the renewal age equals the time-out itself.
        QTest::newRow("2: half rounds up") << qint64(2) << qint64(2);
        QTest::newRow("1: 0.75 rounds to 1") << qint64(1) << qint64(1);
        // Without the lower bound three quarters of 0 would be an age of 0; taken as 1 it is 0.75,
        // rounded to 1.
        QTest::newRow("0: taken as 1") << qint64(0) << qint64(1);
        QTest::newRow("10^9: taken as 1440") << qint64(1000000000) << qint64(4);
        // The value has to be brought into range before it is scaled: multiplying the largest
        // qint64 by 3 would overflow.
        QTest::newRow("INT64_MAX: taken as 1440, no overflow") << std::numeric_limits<qint64>::max() << qint64(4);
    }

    void renewalAge()
    {
        QFETCH(qint64, timeout);
        QFETCH(qint64, age);
        const std::optional<qint64> minutes = timeout == kNone ? std::nullopt : std::optional<qint64>(timeout);
        QCOMPARE(SubscriptionSchedule::renewalAgeMinutes(minutes), age);
    }

    // A check ends in one of three ways, and the log shows which: a reconnect logs its own single
    // line, a renewal logs the threshold line, and a current subscription logs the threshold line
    // followed by the skip line. The actions are stored as int so that the enum needs no
    // meta-type.
    void check_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<qint64>("timeout");      // minutes; kNone: the backend gives none
        QTest::addColumn<qint64>("subscribedAt"); // milliseconds from now; kNone: never
        QTest::addColumn<qint64>("subscribedWall"); // on the wall clock when it differs; kNone: the same
        QTest::addColumn<int>("action");
        QTest::addColumn<QStringList>("log");

        const QString skip = QStringLiteral("I _onSubscriptionTimerFire пропуск sendSubscribe: подписка еще актуальна");
        // The subscription is brand new here, yet the missing connection decides first and no
        // threshold is logged.
        QTest::newRow("no connection: the full reconnect takes over")
            << false << kNone << qint64(0) << kNone << int(CheckAction::FullReconnect)
            << QStringList{"I _onSubscriptionTimerFire: connectData == null, полный reconnect"};
        // Without an earlier subscribe there is no age to compare, so the check subscribes at
        // once; the threshold is still logged, with null as the last update.
        QTest::newRow("never subscribed")
            << true << kNone << kNone << kNone << int(CheckAction::Subscribe)
            << QStringList{"I _onSubscriptionTimerFire таймаутСессииМинут[4] порогВремени[2025-03-14T11:56:00.000] последнееОбновление[null]"};
        // The limit belongs to the current side: an age of 240000 ms against 4 minutes is not
        // renewed, while 240001 ms in the next row is.
        QTest::newRow("unknown time-out: 4 minutes ago is exactly at the threshold and still current")
            << true << kNone << qint64(-4 * 60 * 1000) << kNone << int(CheckAction::StillCurrent)
            << QStringList{"I _onSubscriptionTimerFire таймаутСессииМинут[4] порогВремени[2025-03-14T11:56:00.000] "
                           "последнееОбновление[2025-03-14T11:56:00.000]",
                           skip};
        QTest::newRow("unknown time-out: 4 minutes and 1 ms ago is renewed")
            << true << kNone << qint64(-4 * 60 * 1000 - 1) << kNone << int(CheckAction::Subscribe)
            << QStringList{"I _onSubscriptionTimerFire таймаутСессииМинут[4] порогВремени[2025-03-14T11:56:00.000] "
                           "последнееОбновление[2025-03-14T11:55:59.999]"};
        // Three quarters of 240 would be 180 minutes; the cap of 4 is what makes a 5-minute-old
        // subscription due.
        QTest::newRow("time-out 240: 5 minutes ago is renewed (a plugin that restarted is reached)")
            << true << qint64(240) << qint64(-5 * 60 * 1000) << kNone << int(CheckAction::Subscribe)
            << QStringList{"I _onSubscriptionTimerFire таймаутСессииМинут[4] порогВремени[2025-03-14T11:56:00.000] "
                           "последнееОбновление[2025-03-14T11:55:00.000]"};
        QTest::newRow("time-out 4: 3 minutes ago is still current")
            << true << qint64(4) << qint64(-3 * 60 * 1000) << kNone << int(CheckAction::StillCurrent)
            << QStringList{"I _onSubscriptionTimerFire таймаутСессииМинут[3] порогВремени[2025-03-14T11:57:00.000] "
                           "последнееОбновление[2025-03-14T11:57:00.000]",
                           skip};
        // Under the 4-minute cap alone this age would still be current; the shorter time-out
        // lowers the limit to 3 minutes.
        QTest::newRow("time-out 4: 4 minutes ago is renewed")
            << true << qint64(4) << qint64(-4 * 60 * 1000) << kNone << int(CheckAction::Subscribe)
            << QStringList{"I _onSubscriptionTimerFire таймаутСессииМинут[3] порогВремени[2025-03-14T11:57:00.000] "
                           "последнееОбновление[2025-03-14T11:56:00.000]"};
        QTest::newRow("time-out 1: renewed after a minute")
            << true << qint64(1) << qint64(-61 * 1000) << kNone << int(CheckAction::Subscribe)
            << QStringList{"I _onSubscriptionTimerFire таймаутСессииМинут[1] порогВремени[2025-03-14T11:59:00.000] "
                           "последнееОбновление[2025-03-14T11:58:59.000]"};
        QTest::newRow("time-out 10^9: renewed after 5 minutes")
            << true << qint64(1000000000) << qint64(-5 * 60 * 1000) << kNone << int(CheckAction::Subscribe)
            << QStringList{"I _onSubscriptionTimerFire таймаутСессииМинут[4] порогВремени[2025-03-14T11:56:00.000] "
                           "последнееОбновление[2025-03-14T11:55:00.000]"};
        // An offset of 0 is a real stamp taken now, unlike kNone, which means there was no
        // subscribe.
        QTest::newRow("just subscribed")
            << true << qint64(240) << qint64(0) << kNone << int(CheckAction::StillCurrent)
            << QStringList{"I _onSubscriptionTimerFire таймаутСессииМинут[4] порогВремени[2025-03-14T11:56:00.000] "
                           "последнееОбновление[2025-03-14T12:00:00.000]",
                           skip};
        // The wall clock was set back a day after the subscribe: on the wall it is in the
        // future, yet 5 minutes have passed.
        QTest::newRow("wall clock set back a day: renewed by its monotonic age")
            << true << qint64(240) << qint64(-5 * 60 * 1000) << qint64(24 * 3600 * 1000) << int(CheckAction::Subscribe)
            << QStringList{"I _onSubscriptionTimerFire таймаутСессииМинут[4] порогВремени[2025-03-14T11:56:00.000] "
                           "последнееОбновление[2025-03-15T12:00:00.000]"};
        // The logged last update is a day before the logged threshold and the action is still
        // StillCurrent: the log shows wall times, while the decision uses the monotonic age of 1
        // minute.
        QTest::newRow("wall clock set forward a day: a minute-old subscription is current")
            << true << qint64(240) << qint64(-60 * 1000) << qint64(-24 * 3600 * 1000) << int(CheckAction::StillCurrent)
            << QStringList{"I _onSubscriptionTimerFire таймаутСессииМинут[4] порогВремени[2025-03-14T11:56:00.000] "
                           "последнееОбновление[2025-03-13T12:00:00.000]",
                           skip};
    }

    void check()
    {
        QFETCH(bool, connected);
        QFETCH(qint64, timeout);
        QFETCH(qint64, subscribedAt);
        QFETCH(qint64, subscribedWall);
        QFETCH(int, action);
        QFETCH(QStringList, log);
        const std::optional<qint64> minutes = timeout == kNone ? std::nullopt : std::optional<qint64>(timeout);
        const auto result = SubscriptionSchedule::check(connected, minutes, nowPlus(subscribedAt, subscribedWall), nowStamp());
        QCOMPARE(int(result.action), action);
        // Comparing the whole list also fixes the number and order of the lines.
        QCOMPARE(renderedLog(result.log), log);
    }

    // Failures belong to a run that begins with the first one. Before 60 minutes the answer is a
    // retry, from 60 minutes on the alert.
    void afterFailure_data()
    {
        QTest::addColumn<qint64>("errorSince"); // milliseconds from now; kNone: the first failure
        QTest::addColumn<int>("action");
        QTest::addColumn<qint64>("errorSinceAfter");
        QTest::addColumn<QStringList>("log");

        const QString alert = QStringLiteral("E Ошибка _onSubscriptionTimerFire не устранена за [60] минут, показываем popup");
        QTest::newRow("the first failure starts the run and retries in 5 minutes")
            << kNone << int(RecoveryAction::Retry) << qint64(0)
            << QStringList{"I Восстановление _onSubscriptionTimerFire: повтор через [5] минут elapsedМинут[0] лимитМинут[60]"};
        // The start of the run comes back unchanged. Were it moved to now at each failure, retries
        // every 5 minutes would never add up to 60.
        QTest::newRow("5 minutes into the run")
            << qint64(-5 * 60000) << int(RecoveryAction::Retry) << qint64(-5 * 60000)
            << QStringList{"I Восстановление _onSubscriptionTimerFire: повтор через [5] минут elapsedМинут[5] лимитМинут[60]"};
        QTest::newRow("55 minutes into the run")
            << qint64(-55 * 60000) << int(RecoveryAction::Retry) << qint64(-55 * 60000)
            << QStringList{"I Восстановление _onSubscriptionTimerFire: повтор через [5] минут elapsedМинут[55] лимитМинут[60]"};
        // 3599999 ms is cut down to 59 minutes, not rounded to 60, so the logged number agrees
        // with the retry.
        QTest::newRow("1 ms short of 60 minutes: whole minutes are logged")
            << qint64(-60 * 60000 + 1) << int(RecoveryAction::Retry) << qint64(-60 * 60000 + 1)
            << QStringList{"I Восстановление _onSubscriptionTimerFire: повтор через [5] минут elapsedМинут[59] лимитМинут[60]"};
        // Here the limit itself already counts as reached, unlike the renewal age, where the exact
        // limit is still current.
        QTest::newRow("60 minutes into the run: the alert")
            << qint64(-60 * 60000) << int(RecoveryAction::ShowAlert) << qint64(-60 * 60000) << QStringList{alert};
        QTest::newRow("later failures show the alert again")
            << qint64(-75 * 60000) << int(RecoveryAction::ShowAlert) << qint64(-75 * 60000) << QStringList{alert};
    }

    // The run of failures is timed on the monotonic clock: a wall clock set back a day neither
    // keeps the alert away nor, set forward, brings it early.
    void afterFailureAgesOnTheMonotonicClock_data()
    {
        QTest::addColumn<qint64>("errorSince");     // monotonic milliseconds from now
        QTest::addColumn<qint64>("errorSinceWall"); // wall milliseconds from now
        QTest::addColumn<int>("action");
        // By the wall clock the run would start 23 hours in the future: one hour ago, plus the day
        // the clock went back. An age taken from it would be negative and lead to a retry.
        QTest::newRow("60 minutes, wall set back a day") << qint64(-60 * 60000) << qint64(23 * 3600000) << int(RecoveryAction::ShowAlert);
        // By the wall clock this run would be 1440 minutes old, well past the limit of 60.
        QTest::newRow("5 minutes, wall set forward a day") << qint64(-5 * 60000) << qint64(-24 * 3600000) << int(RecoveryAction::Retry);
    }

    void afterFailureAgesOnTheMonotonicClock()
    {
        QFETCH(qint64, errorSince);
        QFETCH(qint64, errorSinceWall);
        QFETCH(int, action);
        // Just the action is compared, since the returned start and the log lines are covered by
        // afterFailure().
        QCOMPARE(int(SubscriptionSchedule::afterFailure(nowPlus(errorSince, errorSinceWall), nowStamp()).action), action);
    }

    void afterFailure()
    {
        QFETCH(qint64, errorSince);
        QFETCH(int, action);
        QFETCH(qint64, errorSinceAfter);
        QFETCH(QStringList, log);
        const auto result = SubscriptionSchedule::afterFailure(nowPlus(errorSince), nowStamp());
        QCOMPARE(int(result.action), action);
        // For a first failure the returned start is the time of the check itself, offset 0;
        // otherwise it is the start that was passed in.
        QCOMPARE(result.errorSince.wall, now().addMSecs(errorSinceAfter));
        QCOMPARE(renderedLog(result.log), log);
    }
};

// The Q_OBJECT class is defined in this source file and not in a header, so its moc output has to
// be included here, after the class.
GS_TEST_GUILESS_MAIN(TestSubscriptionSchedule)
#include "test_subscription_schedule.moc"
