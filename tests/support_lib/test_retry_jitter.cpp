// The spread of retry waits: exact for given draws, reproducible for a seed, within a quarter
// of the wait either way and centred on it.

#include "support/time/retry_jitter.h"
#include "test_main.h"

#include <QtTest>

#include <algorithm>
#include <array>
#include <cmath>

using namespace std::chrono_literals;

// Goes from exact to statistical: fixed draws with known results first, then equal seeds, the
// environment switch, and the distribution of 20000 seeded draws. The statistical tests use fixed
// seeds, so they give the same verdict on every run.
class TestRetryJitter : public QObject {
    Q_OBJECT

private slots:
    void aDrawMovesTheWaitByAQuarterAtMost_data()
    {
        QTest::addColumn<int>("waitMs");
        QTest::addColumn<double>("draw");
        QTest::addColumn<int>("spreadMs");
        QTest::newRow("2 s, none") << 2000 << 0.0 << 2000;
        QTest::newRow("2 s, shortest") << 2000 << -1.0 << 1500;
        QTest::newRow("2 s, longest") << 2000 << 1.0 << 2500;
        QTest::newRow("60 s, shortest") << 60000 << -1.0 << 45000;
        QTest::newRow("60 s, longest") << 60000 << 1.0 << 75000;
        // Half a draw is an eighth of the wait: 300000 + 300000 × 0.25 × 0.5 = 337500.
        QTest::newRow("5 min, half late") << 300000 << 0.5 << 337500;
        // 3 × 1.25 = 3.75 must come out as 4, so cutting off the fraction would fail this row.
        QTest::newRow("to the millisecond") << 3 << 1.0 << 4;
        // A draw beyond -1 … 1 is held at the nearer end: -7 counts as -1, and 8000 × 0.75 = 6000.
        QTest::newRow("below the range is the shortest") << 8000 << -7.0 << 6000;
        QTest::newRow("above the range is the longest") << 8000 << 3.0 << 10000;
        QTest::newRow("not a number is none") << 8000 << std::nan("") << 8000;
        QTest::newRow("nothing stays nothing") << 0 << 1.0 << 0;
    }

    void aDrawMovesTheWaitByAQuarterAtMost()
    {
        QFETCH(int, waitMs);
        QFETCH(double, draw);
        QFETCH(int, spreadMs);
        RetryJitter jitter = RetryJitter::fixed(draw);
        QCOMPARE(jitter.spread(std::chrono::milliseconds(waitMs)), std::chrono::milliseconds(spreadMs));
    }

    void noneNeverSpreads()
    {
        RetryJitter jitter = RetryJitter::none();
        for (int i = 0; i < 100; ++i) {
            QCOMPARE(jitter.spread(32s), std::chrono::milliseconds(32s));
        }
    }

    void aSeedGivesTheSameWaitsEveryTime()
    {
        RetryJitter first(42);
        RetryJitter second(42);
        RetryJitter other(43);
        int differing = 0;
        for (int i = 0; i < 50; ++i) {
            // Each generator is asked exactly once per pass, which keeps all three at the same
            // position in their sequences.
            const auto wait = first.spread(60s);
            QCOMPARE(second.spread(60s), wait);
            differing += other.spread(60s) != wait ? 1 : 0;
        }
        // Two seeds may hit the same millisecond by chance, so a few equal waits out of 50 are
        // allowed.
        QVERIFY(differing > 40);
    }

    // The fleet benchmark's switch: the program's own jitter does not spread with it, and
    // spreads without it.
    void theBenchmarkSwitchTurnsTheProgramsSpreadOff()
    {
        // The variable is changed before each installRandom call, so the jitter is installed under
        // the setting being checked.
        qputenv("GUEST_SCREEN_BENCHMARK_NO_JITTER", "1");
        RetryJitter::installRandom();
        for (int i = 0; i < 20; ++i) {
            QCOMPARE(RetryJitter::current().spread(16s), std::chrono::milliseconds(16s));
        }
        qunsetenv("GUEST_SCREEN_BENCHMARK_NO_JITTER");
        RetryJitter::installRandom();
        int spread = 0;
        for (int i = 0; i < 20; ++i) {
            const auto wait = RetryJitter::current().spread(16s);
            QVERIFY(wait >= 12s && wait <= 20s);
            spread += wait != 16s ? 1 : 0;
        }
        // 16 s itself is a legal draw, so not all 20 waits have to differ from it.
        QVERIFY(spread > 15);
    }

    // Many screens' waits cover the whole quarter either way, evenly, around the wait itself.
    void seededWaitsSpreadEvenlyAroundTheWait()
    {
        RetryJitter jitter(20270104);
        constexpr int draws = 20000;
        std::array<int, 10> buckets{};
        double sum = 0;
        qint64 shortest = 60000;
        qint64 longest = 0;
        for (int i = 0; i < draws; ++i) {
            const qint64 wait = jitter.spread(8s).count();
            QVERIFY2(wait >= 6000 && wait <= 10000, qPrintable(QString::number(wait)));
            shortest = std::min(shortest, wait);
            longest = std::max(longest, wait);
            sum += double(wait);
            // Ten buckets of 400 ms cover 6000 … 10000. A wait of 7999 goes to bucket 4; exactly
            // 10000 would give index 10, so it is held at 9. The range check above keeps the index
            // from going negative.
            ++buckets[std::min<qint64>(9, (wait - 6000) / 400)];
        }
        QVERIFY(std::abs(sum / draws - 8000.0) < 40.0);
        QVERIFY(shortest < 6050);
        QVERIFY(longest > 9950);
        for (int count : buckets) {
            // An even spread puts about 2000 draws in each bucket; 1801 to 2199 pass.
            QVERIFY2(count > draws / 10 * 0.9 && count < draws / 10 * 1.1, qPrintable(QString::number(count)));
        }
    }
};

GS_TEST_GUILESS_MAIN(TestRetryJitter)
#include "test_retry_jitter.moc"
