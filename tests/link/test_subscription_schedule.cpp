// The subscription schedule as tables: the renewal age, when a check renews, and what a failed
// check leads to, with the exact log lines. Times are given; nothing runs.

#include "app/services/link/subscription_schedule.h"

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
    // Noon is taken in the zone that initTestCase sets, so the table bodies may call this only
    // after that slot has run. With a renewal age of 180 minutes the threshold falls at 09:00, so
    // all expected log times stay on one day.
    return QDateTime(QDate(2025, 3, 14), QTime(12, 0), Qt::LocalTime);
}

// `now()` moved by `offsetMs`; nothing for kNone.
constexpr qint64 kNone = std::numeric_limits<qint64>::min();
// The smallest qint64 marks absence, which leaves 0 and negative offsets free as real moments: 0
// is noon itself, -60000 is 11:59.
std::optional<QDateTime> nowPlus(qint64 offsetMs)
{
    // The marker has to be caught before the addition; used as an offset it would give a
    // meaningless date instead of no date.
    return offsetMs == kNone ? std::nullopt : std::optional<QDateTime>(now().addMSecs(offsetMs));
}

} // namespace

// Feeds given times to the three functions of SubscriptionSchedule and compares the decision and
// the rendered log lines with a table. Qt Test runs initTestCase first, then each test slot once
// per row of the `_data` slot of the same name. Because the current time is passed in as an
// argument, the limits can be tested to the millisecond without waiting.
class TestSubscriptionSchedule : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Local time 3 hours east of UTC, without daylight saving: the log texts are fixed.
        qputenv("TZ", "MSK-3");
        // The C library takes up a changed TZ reliably only after this call. POSIX counts offsets
        // westwards, so the -3 in the variable means UTC+3.
        tzset();
    }

    // The expected age is three quarters of the time-out, rounded to whole minutes: 240 gives 180,
    // 10 gives 7.5 and so 8, 2 gives 1.5 and so 2. No time-out counts as 240.
    void renewalAge_data()
    {
        QTest::addColumn<qint64>("timeout"); // kNone: the backend gives none
        QTest::addColumn<qint64>("age");
        QTest::newRow("unknown: 240") << kNone << qint64(180);
        QTest::newRow("240") << qint64(240) << qint64(180);
        QTest::newRow("10") << qint64(10) << qint64(8);
        QTest::newRow("2: half rounds up") << qint64(2) << qint64(2);
        QTest::newRow("1: 0.75 rounds to 1") << qint64(1) << qint64(1);
    }

    void renewalAge()
    {
        QFETCH(qint64, timeout);
        QFETCH(qint64, age);
        // The table holds plain integers, so the marker is turned back into an empty optional
        // here.
        const std::optional<qint64> minutes = timeout == kNone ? std::nullopt : std::optional<qint64>(timeout);
        QCOMPARE(SubscriptionSchedule::renewalAgeMinutes(minutes), age);
    }

    // The threshold is now minus the renewal age, and only a subscription strictly older than it
    // is renewed. The rows sit on both sides of that limit.
    void check_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<qint64>("timeout");      // minutes; kNone: the backend gives none
        QTest::addColumn<qint64>("subscribedAt"); // milliseconds from now; kNone: never
        // Enum values travel through the table as int, so the enum needs no registration as a Qt
        // metatype.
        QTest::addColumn<int>("action");
        QTest::addColumn<QStringList>("log");

        // This second line is expected only where the action is StillCurrent; a renewal logs the
        // times alone.
        const QString skip = QStringLiteral("I _onSubscriptionTimerFire пропуск sendSubscribe: подписка еще актуальна");
        // The subscription time is the present moment here, so the lost connection alone decides,
        // and no threshold is logged.
        QTest::newRow("no connection: the full reconnect takes over")
            << false << kNone << qint64(0) << int(CheckAction::FullReconnect)
            << QStringList{"I _onSubscriptionTimerFire: connectData == null, полный reconnect"};
        QTest::newRow("never subscribed")
            << true << kNone << kNone << int(CheckAction::Subscribe)
            << QStringList{"I _onSubscriptionTimerFire таймаутСессииМинут[180] порогВремени[2025-03-14T09:00:00.000] последнееОбновление[null]"};
        // 12:00 minus 180 minutes is 09:00, equal to the subscription time. Equality does not
        // renew.
        QTest::newRow("unknown time-out: 3 hours ago is exactly at the threshold and still current")
            << true << kNone << qint64(-3 * 3600 * 1000) << int(CheckAction::StillCurrent)
            << QStringList{"I _onSubscriptionTimerFire таймаутСессииМинут[180] порогВремени[2025-03-14T09:00:00.000] "
                           "последнееОбновление[2025-03-14T09:00:00.000]",
                           skip};
        QTest::newRow("unknown time-out: 3 hours and 1 ms ago is renewed")
            << true << kNone << qint64(-3 * 3600 * 1000 - 1) << int(CheckAction::Subscribe)
            << QStringList{"I _onSubscriptionTimerFire таймаутСессииМинут[180] порогВремени[2025-03-14T09:00:00.000] "
                           "последнееОбновление[2025-03-14T08:59:59.999]"};
        QTest::newRow("time-out 10: 8 minutes ago is still current")
            << true << qint64(10) << qint64(-8 * 60 * 1000) << int(CheckAction::StillCurrent)
            << QStringList{"I _onSubscriptionTimerFire таймаутСессииМинут[8] порогВремени[2025-03-14T11:52:00.000] "
                           "последнееОбновление[2025-03-14T11:52:00.000]",
                           skip};
        // Nine minutes is past the age of 8 but still within the time-out of 10, so the renewal
        // comes before the session runs out.
        QTest::newRow("time-out 10: 9 minutes ago is renewed")
            << true << qint64(10) << qint64(-9 * 60 * 1000) << int(CheckAction::Subscribe)
            << QStringList{"I _onSubscriptionTimerFire таймаутСессииМинут[8] порогВремени[2025-03-14T11:52:00.000] "
                           "последнееОбновление[2025-03-14T11:51:00.000]"};
        // The age rounds up to the full time-out of one minute, so 61 seconds is the first whole
        // second past it.
        QTest::newRow("time-out 1: renewed after a minute")
            << true << qint64(1) << qint64(-61 * 1000) << int(CheckAction::Subscribe)
            << QStringList{"I _onSubscriptionTimerFire таймаутСессииМинут[1] порогВремени[2025-03-14T11:59:00.000] "
                           "последнееОбновление[2025-03-14T11:58:59.000]"};
        QTest::newRow("just subscribed")
            << true << qint64(240) << qint64(0) << int(CheckAction::StillCurrent)
            << QStringList{"I _onSubscriptionTimerFire таймаутСессииМинут[180] порогВремени[2025-03-14T09:00:00.000] "
                           "последнееОбновление[2025-03-14T12:00:00.000]",
                           skip};
    }

    void check()
    {
        QFETCH(bool, connected);
        QFETCH(qint64, timeout);
        QFETCH(qint64, subscribedAt);
        QFETCH(int, action);
        QFETCH(QStringList, log);
        const std::optional<qint64> minutes = timeout == kNone ? std::nullopt : std::optional<qint64>(timeout);
        // Both times derive from the same fixed noon, so the difference between them is exactly
        // the offset in the row.
        const auto result = SubscriptionSchedule::check(connected, minutes, nowPlus(subscribedAt), now());
        QCOMPARE(int(result.action), action);
        QCOMPARE(renderedLog(result.log), log);
    }

    // A run of failures is retried every 5 minutes until it has lasted 60 minutes; from then on
    // each failure asks for the alert.
    void afterFailure_data()
    {
        QTest::addColumn<qint64>("errorSince"); // milliseconds from now; kNone: the first failure
        QTest::addColumn<int>("action");
        // Expected start of the run after the call, as an offset from now. It equals the input
        // except on the first failure, where the run starts now and the offset is 0.
        QTest::addColumn<qint64>("errorSinceAfter");
        QTest::addColumn<QStringList>("log");

        const QString alert = QStringLiteral("E Ошибка _onSubscriptionTimerFire не устранена за [60] минут, показываем popup");
        QTest::newRow("the first failure starts the run and retries in 5 minutes")
            << kNone << int(RecoveryAction::Retry) << qint64(0)
            << QStringList{"I Восстановление _onSubscriptionTimerFire: повтор через [5] минут elapsedМинут[0] лимитМинут[60]"};
        QTest::newRow("5 minutes into the run")
            << qint64(-5 * 60000) << int(RecoveryAction::Retry) << qint64(-5 * 60000)
            << QStringList{"I Восстановление _onSubscriptionTimerFire: повтор через [5] минут elapsedМинут[5] лимитМинут[60]"};
        QTest::newRow("55 minutes into the run")
            << qint64(-55 * 60000) << int(RecoveryAction::Retry) << qint64(-55 * 60000)
            << QStringList{"I Восстановление _onSubscriptionTimerFire: повтор через [5] минут elapsedМинут[55] лимитМинут[60]"};
        // 3,599,999 ms is cut to 59 whole minutes, not rounded to 60, so the log never shows the
        // limit as reached while a retry is still chosen.
        QTest::newRow("1 ms short of 60 minutes: whole minutes are logged")
            << qint64(-60 * 60000 + 1) << int(RecoveryAction::Retry) << qint64(-60 * 60000 + 1)
            << QStringList{"I Восстановление _onSubscriptionTimerFire: повтор через [5] минут elapsedМинут[59] лимитМинут[60]"};
        // Exactly 60 minutes already counts as too long, unlike the check above, where equality
        // still passes.
        QTest::newRow("60 minutes into the run: the alert")
            << qint64(-60 * 60000) << int(RecoveryAction::ShowAlert) << qint64(-60 * 60000) << QStringList{alert};
        // The alert leaves the start of the run as it was, so at 75 minutes the result is the
        // alert again and not a new series of retries.
        QTest::newRow("later failures show the alert again")
            << qint64(-75 * 60000) << int(RecoveryAction::ShowAlert) << qint64(-75 * 60000) << QStringList{alert};
    }

    void afterFailure()
    {
        QFETCH(qint64, errorSince);
        QFETCH(int, action);
        QFETCH(qint64, errorSinceAfter);
        QFETCH(QStringList, log);
        const auto result = SubscriptionSchedule::afterFailure(nowPlus(errorSince), now());
        QCOMPARE(int(result.action), action);
        // A start that moved with each failure would keep the elapsed time near zero, and the
        // alert would never come.
        QCOMPARE(result.errorSince, now().addMSecs(errorSinceAfter));
        QCOMPARE(renderedLog(result.log), log);
    }
};

GS_TEST_GUILESS_MAIN(TestSubscriptionSchedule)
#include "test_subscription_schedule.moc"
