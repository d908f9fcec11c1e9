// Whether the wall clock was set back between two readings, as a table: the wall and the
// monotonic clock each moved by a given amount.

#include "core/services/link/clock_step.h"

#include "test_main.h"

#include <QtTest>

#include <limits>

namespace {

// The lowest qint64 marks a row without an earlier reading; no real row moves the wall that far,
// so the marker cannot be mistaken for a shift.
constexpr qint64 kNoReference = std::numeric_limits<qint64>::min();

// Builds a stamp from fixed origins, so two stamps differ by exactly the offsets passed in,
// whatever the machine's own clocks say.
Clock::Stamp reading(qint64 wallMs, qint64 steadyMs)
{
    const QDateTime wall = QDateTime(QDate(2025, 3, 14), QTime(12, 0), Qt::UTC).addMSecs(wallMs);
    return Clock::Stamp{wall, Clock::SteadyPoint(std::chrono::hours(100)) + std::chrono::milliseconds(steadyMs)};
}

} // namespace

class TestClockStep : public QObject {
    Q_OBJECT

private slots:
    void setBack_data()
    {
        QTest::addColumn<qint64>("wallMoved");   // milliseconds; kNoReference: no earlier reading
        QTest::addColumn<qint64>("steadyMoved"); // milliseconds
        QTest::addColumn<qint64>("back");        // milliseconds; -1: not set back
        QTest::newRow("no earlier reading") << kNoReference << qint64(0) << qint64(-1);
        QTest::newRow("both moved a minute") << qint64(60000) << qint64(60000) << qint64(-1);
        // The wall ends at -119000 while 1000 ms passed on the monotonic clock, so the step is
        // 1000 - (-119000) = 120000.
        QTest::newRow("set back 120 s") << qint64(-120000 + 1000) << qint64(1000) << qint64(120000);
        QTest::newRow("set back a day, an hour later") << qint64(-24 * 3600000 + 3600000) << qint64(3600000) << qint64(24 * 3600000);
        // The lag is steadyMoved minus wallMoved: 60000 - 55000 = 5000 is still tolerated, while
        // the next row's 60000 - 54999 = 5001 is reported in full, not just the 1 ms above the
        // limit.
        QTest::newRow("drift of 5 s is tolerated") << qint64(55000) << qint64(60000) << qint64(-1);
        QTest::newRow("5.001 s is a step") << qint64(54999) << qint64(60000) << qint64(5001);
        QTest::newRow("set forward an hour") << qint64(3600000 + 1000) << qint64(1000) << qint64(-1);
    }

    void setBack()
    {
        QFETCH(qint64, wallMoved);
        QFETCH(qint64, steadyMoved);
        QFETCH(qint64, back);
        const std::optional<Clock::Stamp> reference = wallMoved == kNoReference ? std::nullopt : std::optional<Clock::Stamp>(reading(0, 0));
        // The marker is swapped for 0 here, since it is no usable offset for reading().
        const auto found = ClockStep::setBack(reference, reading(wallMoved == kNoReference ? 0 : wallMoved, steadyMoved));
        QCOMPARE(found ? found->count() : qint64(-1), back);
    }
};

GS_TEST_GUILESS_MAIN(TestClockStep)
#include "test_clock_step.moc"
