// The health pages' content: the /healthz verdict, the /metrics text and the memory reading.

#include "core/services/health/health_metrics.h"
#include "core/services/health/healthz_verdict.h"
#include "support/utils/process_memory.h"
#include "test_main.h"

#include <QtTest>

using namespace std::chrono_literals;

// Checks what the health endpoints report, calling the verdict, the metrics renderer and the
// memory parser directly, without a server. Table rows feed the verdict and the parser, and one
// filled snapshot feeds the renderer. The same snapshot is then stripped of its optional values
// and rendered again, so the second half of that test depends on what the first half set.
class TestHealthPages : public QObject {
    Q_OBJECT

private slots:
    // A listening link is healthy whatever the other columns say. A link that is down stays
    // healthy only while a rebuild is under way and for less than 60 seconds: 59 passes, 60 does
    // not. With no rebuild under way even 1 second is unhealthy.
    void healthz_data()
    {
        QTest::addColumn<bool>("listening");
        QTest::addColumn<bool>("rebuilding");
        QTest::addColumn<int>("downForSeconds");
        QTest::addColumn<bool>("healthy");
        QTest::newRow("listening") << true << false << 0 << true;
        QTest::newRow("listening, a rebuild queued") << true << true << 900 << true;
        QTest::newRow("rebuilding for a few seconds") << false << true << 4 << true;
        QTest::newRow("rebuilding for just under a minute") << false << true << 59 << true;
        QTest::newRow("no consumer for a minute") << false << true << 60 << false;
        QTest::newRow("rebuilding for 5 minutes") << false << true << 300 << false;
        QTest::newRow("down, nothing rebuilds") << false << false << 1 << false;
    }

    void healthz()
    {
        QFETCH(bool, listening);
        QFETCH(bool, rebuilding);
        QFETCH(int, downForSeconds);
        QFETCH(bool, healthy);
        const QDateTime now(QDate(2026, 12, 17), QTime(12, 0));
        // The third argument is the moment the link went down, counted back from a fixed now, so
        // the 59 and 60 second rows hit the limit exactly and do not depend on the machine's
        // clock.
        QCOMPARE(HealthzVerdict::healthy(listening, rebuilding, now.addSecs(-downForSeconds), now), healthy);
    }

    void metricsText()
    {
        // Fields that the test does not set keep their defaults; the expected
        // "guest_screen_reconnect_failures_total 0" relies on that.
        HealthSnapshot snapshot;
        snapshot.link = HealthSnapshot::Link::Rebuilding;
        snapshot.totals.rabbitMessages = 12;
        snapshot.totals.contextUpdates = 9;
        snapshot.totals.rabbitDecodeErrors = 2;
        snapshot.totals.reconnectsScheduled = 3;
        // The half second shows that the value is printed in full, neither rounded to whole
        // seconds nor written with an exponent.
        snapshot.lastContextTimestamp = 1797500000.5;
        snapshot.consumerOpen = true;
        snapshot.subscriptionAgeSeconds = 120;
        snapshot.uptimeSeconds = 3600;
        snapshot.processStartSeconds = 1797496400;
        snapshot.residentBytes = 123456789;
        snapshot.version = QStringLiteral("1.4.0.77");
        const QString text = QString::fromUtf8(HealthMetrics::text(snapshot));
        for (const char *line :
             {"# TYPE guest_screen_link_state gauge", "guest_screen_link_state{state=\"listening\"} 0",
              "guest_screen_link_state{state=\"rebuilding\"} 1", "guest_screen_link_state{state=\"down\"} 0",
              "guest_screen_last_context_timestamp_seconds 1797500000.5", "guest_screen_consumer_open 1",
              "# TYPE guest_screen_consumer_open gauge", "guest_screen_subscription_age_seconds 120",
              "# TYPE process_start_time_seconds gauge", "process_start_time_seconds 1797496400",
              "# TYPE guest_screen_messages_total counter",
              "guest_screen_messages_total 12", "guest_screen_contexts_applied_total 9",
              "guest_screen_decode_errors_total 2", "guest_screen_reconnects_total 3",
              "guest_screen_reconnect_failures_total 0", "guest_screen_uptime_seconds 3600",
              "process_resident_memory_bytes 123456789", "guest_screen_build_info{version=\"1.4.0.77\"} 1"}) {
            // The text is split so that whole lines are compared; a plain substring search would
            // also accept "guest_screen_messages_total 12" inside a line ending in 120.
            QVERIFY2(text.split(QLatin1Char('\n')).contains(QString::fromLatin1(line)), line);
        }

        // Before the first context the time stamp is 0 (present from the start); before the first
        // subscription, and where memory cannot be read, those lines are left out.
        snapshot.lastContextTimestamp.reset();
        snapshot.subscriptionAgeSeconds.reset();
        // This is a plain flag with no absent state, so its line stays and turns to 0 instead of
        // vanishing.
        snapshot.consumerOpen = false;
        snapshot.residentBytes.reset();
        const QString bare = QString::fromUtf8(HealthMetrics::text(snapshot));
        QVERIFY2(bare.split('\n').contains(QStringLiteral("guest_screen_last_context_timestamp_seconds 0")), qPrintable(bare));
        QVERIFY(bare.split('\n').contains(QStringLiteral("guest_screen_consumer_open 0")));
        // The search covers the whole text, so a leftover TYPE line for a missing value would fail
        // too.
        QVERIFY(!bare.contains(QStringLiteral("guest_screen_subscription_age_seconds")));
        QVERIFY(!bare.contains(QStringLiteral("process_resident_memory_bytes")));
    }

    void residentMemory_data()
    {
        QTest::addColumn<QByteArray>("statm");
        QTest::addColumn<qint64>("bytes");
        // The second field counts: 15000 pages of 4096 bytes give 61440000. The cast matches the
        // qint64 column, since QTest requires each cell to have its column's exact type.
        QTest::newRow("pages times the page size") << QByteArray("52000 15000 9000 100 0 30000 0\n") << qint64(15000) * 4096;
        QTest::newRow("empty") << QByteArray() << qint64(-1);
        QTest::newRow("one field") << QByteArray("52000") << qint64(-1);
        QTest::newRow("not a number") << QByteArray("52000 x 9000") << qint64(-1);
    }

    void residentMemory()
    {
        QFETCH(QByteArray, statm);
        QFETCH(qint64, bytes);
        // An empty result becomes -1, which no real size can be, so one column covers both
        // readings and failures.
        QCOMPARE(residentMemoryBytes(statm, 4096).value_or(-1), bytes);
        // This process is running: it has resident memory.
        QVERIFY(residentMemoryBytes().value_or(0) > 0);
    }
};

GS_TEST_GUILESS_MAIN(TestHealthPages)
#include "test_health_pages.moc"
