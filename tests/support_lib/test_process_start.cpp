#include "support/app/heap_trim.h"
#include "support/app/process_allocator.h"
#include "support/app/process_time_zone.h"
#include "support/utils/process_memory.h"
#include "support/utils/process_start.h"
#include "test_support.h"
#include "test_main.h"

#include <QtTest>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>
#include <thread>
#include <atomic>

#include <ctime>
#include <cstdlib>

#include <malloc.h>

using namespace std::chrono_literals;

class TestProcessStart : public QObject {
    Q_OBJECT

private slots:
    // The start time is the 22nd field of /proc/self/stat, counted after the name, which may
    // itself hold spaces and parentheses; a line that does not read gives nothing.
    void readsTheStartTime_data()
    {
        QTest::addColumn<QByteArray>("stat");
        QTest::addColumn<qint64>("sinceBootMs");
        QTest::addColumn<qint64>("expectedMs"); // -1: nothing
        // Starts with the third field, so 3677678 is the 22nd. At 100 ticks a second that is
        // 36776780 ms after boot, and 36777780 - 36776780 = 1000.
        const QByteArray tail = " R 6440 6440 22427 0 -1 4194304 99 0 0 0 0 0 0 0 20 0 1 0 3677678 3133440 380 0 0";
        QTest::newRow("plain name") << QByteArray("6443 (cat)") + tail << qint64(36777780) << qint64(1000);
        // Fields have to be counted from the last closing parenthesis; counting from the first
        // would take "x)" for a field. Zero elapsed time is a valid result.
        QTest::newRow("name with spaces and parentheses")
            << QByteArray("6443 (guest (screen) x)") + tail << qint64(36776780) << qint64(0);
        // The start lies after the given time since boot, and a negative duration is not returned.
        QTest::newRow("started after now") << QByteArray("6443 (cat)") + tail << qint64(1000) << qint64(-1);
        QTest::newRow("cut short") << QByteArray("6443 (cat) R 6440 6440") << qint64(36777780) << qint64(-1);
        QTest::newRow("no name") << QByteArray("garbage") << qint64(36777780) << qint64(-1);
        QTest::newRow("start not a number") << QByteArray("6443 (cat) R 6440 6440 22427 0 -1 4194304 99 0 0 0 0 0 0 0 20 0 1 0 x 3133440")
                                            << qint64(36777780) << qint64(-1);
    }

    void readsTheStartTime()
    {
        QFETCH(QByteArray, stat);
        QFETCH(qint64, sinceBootMs);
        QFETCH(qint64, expectedMs);
        const auto elapsed = sinceProcessStart(stat, std::chrono::milliseconds(sinceBootMs), 100);
        QCOMPARE(elapsed ? elapsed->count() : -1, expectedMs);
    }

    void thisProcessStartedRecently()
    {
        const auto elapsed = sinceProcessStart();
        QVERIFY(elapsed.has_value());
        QVERIFY(*elapsed >= 0ms);
        QVERIFY2(*elapsed < 10min, qPrintable(QString::number(elapsed->count())));
    }

    // The zone is read once from the system's file, so local times stay what they were; a
    // zone the environment names is kept.
    void timeZoneIsReadOnce_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::newRow("unset: the system's file") << QByteArray() << QByteArray(":/etc/localtime");
        QTest::newRow("set: kept") << QByteArray("Asia/Yekaterinburg") << QByteArray("Asia/Yekaterinburg");
    }

    void timeZoneIsReadOnce()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        const QByteArray saved = qgetenv("TZ");
        // Kept apart from the value, because qgetenv() returns an empty array both for an unset
        // and for an empty variable.
        const bool wasSet = qEnvironmentVariableIsSet("TZ");
        // Runs also when a failed QCOMPARE returns early.
        const auto restore = qScopeGuard([&] {
            wasSet ? qputenv("TZ", saved) : qunsetenv("TZ");
            tzset();
        });
        // A null array stands for an unset variable. The tzset() after it makes the C library take
        // up the change before the first offset is read.
        before.isNull() ? qunsetenv("TZ") : qputenv("TZ", before);
        tzset();
        const QDateTime instant = QDateTime::fromSecsSinceEpoch(1781000000, Qt::UTC);
        const int offsetBefore = instant.toLocalTime().offsetFromUtc();
        ProcessTimeZone::readOnce();
        QCOMPARE(qgetenv("TZ"), after);
        tzset();
        QCOMPARE(instant.toLocalTime().offsetFromUtc(), offsetBefore);
    }

    // After a large block was freed, a block of 300 KB is still mapped on its own (and so given
    // back when freed), where glibc by default would by then take it from the heap and keep it.
    void largeBlocksAreGivenBack()
    {
        ProcessAllocator::returnLargeBlocks();
        void *large = std::malloc(8 * 1024 * 1024);
        QVERIFY(large);
        std::free(large);
        const size_t mappedBefore = mallinfo2().hblkhd;
        void *picture = std::malloc(300 * 1024);
        QVERIFY(picture);
        const size_t mappedWith = mallinfo2().hblkhd;
        std::free(picture);
        QVERIFY2(mappedWith >= mappedBefore + 300 * 1024, qPrintable(QStringLiteral("%1 -> %2").arg(mappedBefore).arg(mappedWith)));
        QCOMPARE(mallinfo2().hblkhd, mappedBefore);
    }

    // Threads that allocate at once share at most two heaps, where glibc would give each its
    // own (up to eight per core), each keeping what was freed in it.
    void threadsShareBoundedHeaps()
    {
        ProcessAllocator::returnLargeBlocks();
        constexpr int kThreads = 8;
        std::atomic<int> ready{0};
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t) {
            threads.emplace_back([&ready] {
                std::vector<void *> blocks;
                ready.fetch_add(1);
                while (ready.load() < kThreads) {
                    std::this_thread::yield();
                }
                for (int i = 0; i < 20000; ++i) {
                    blocks.push_back(std::malloc(64 + i % 512));
                    if (blocks.size() > 64) {
                        std::free(blocks.front());
                        blocks.erase(blocks.begin());
                    }
                }
                for (void *block : blocks) {
                    std::free(block);
                }
            });
        }
        for (std::thread &thread : threads) {
            thread.join();
        }
        char *text = nullptr;
        size_t length = 0;
        FILE *stream = open_memstream(&text, &length);
        QVERIFY(stream);
        malloc_info(0, stream);
        std::fclose(stream);
        const QByteArray info(text, qsizetype(length));
        std::free(text);
        // One <heap nr="..."> per arena, the main one included.
        QVERIFY2(info.count("<heap nr=") <= ProcessAllocator::kArenas, info.left(400).constData());
    }

    // 32 MB of small blocks freed below one block still in use stay resident (glibc gives back
    // only the top of a heap) until a trim gives their pages back.
    void trimGivesBackFreedPagesBelowABlockInUse()
    {
        ProcessAllocator::returnLargeBlocks();
        constexpr int kBlocks = 8192;
        constexpr size_t kBlockBytes = 4000;
        std::vector<char *> blocks;
        blocks.reserve(kBlocks);
        for (int i = 0; i < kBlocks; ++i) {
            blocks.push_back(static_cast<char *>(std::malloc(kBlockBytes)));
            QVERIFY(blocks.back());
            std::memset(blocks.back(), 1, kBlockBytes);
        }
        // A block above them: the heap's top cannot come down past it. (A small block may
        // come from a free piece lower down; those are kept until one comes from the top.)
        const char *highest = *std::max_element(blocks.begin(), blocks.end());
        std::vector<char *> inUse;
        while (inUse.empty() || inUse.back() < highest) {
            inUse.push_back(static_cast<char *>(std::malloc(64)));
            QVERIFY(inUse.back() && inUse.size() < 100000);
        }
        for (char *block : blocks) {
            std::free(block);
        }
        const qint64 freedBytes = qint64(kBlocks) * qint64(kBlockBytes);
        const std::optional<qint64> held = residentMemoryBytes();
        QVERIFY(held.has_value());
        ProcessAllocator::trim();
        const std::optional<qint64> trimmed = residentMemoryBytes();
        for (char *block : inUse) {
            std::free(block);
        }
        QVERIFY(trimmed.has_value());
        QVERIFY2(*held - *trimmed >= freedBytes * 3 / 4,
                 qPrintable(QStringLiteral("%1 kB -> %2 kB").arg(*held / 1024).arg(*trimmed / 1024)));
    }

    // The trim runs once a minute on the program's clock, and no more after it is stopped.
    void heapIsTrimmedEveryMinute()
    {
        TestEnvironment environment;
        int trims = 0;
        HeapTrim trim([&trims] {
            ++trims;
            return true;
        });
        QCOMPARE(HeapTrim::kPeriod, std::chrono::milliseconds(60000));
        trim.start();
        environment.clock().advance(59s);
        QCOMPARE(trims, 0);
        environment.clock().advance(1s);
        QCOMPARE(trims, 1);
        environment.clock().advance(60min);
        QCOMPARE(trims, 61);
        QCOMPARE(trim.trims(), 61);
        trim.stop();
        environment.clock().advance(10min);
        QCOMPARE(trims, 61);
    }
};

GS_TEST_GUILESS_MAIN(TestProcessStart)
#include "test_process_start.moc"
