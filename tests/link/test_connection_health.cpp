/*
 * Checks the connection counters on a virtual clock and against captured log text. The mark calls
 * raise window counters and running totals; init() starts a 30-minute window, whose end writes a
 * summary line and clears the window counters, while the totals, the connected flag and the
 * last-event times carry on. Each test builds its own environment before the health object and
 * moves the clock by hand where it needs time to pass. The Russian texts are compared literally,
 * so rewording a log message means changing them here too.
 */
#include "core/services/service_connection_health.h"
#include "test_support.h"
#include "test_main.h"

#include <QtTest>

using namespace std::chrono_literals;

class TestConnectionHealth : public QObject {
    Q_OBJECT

private slots:
    void emptyWindowSummary()
    {
        // Declared before the health object and therefore destroyed after it, so the clock and the
        // log outlive their user.
        TestEnvironment env;
        ServiceConnectionHealth health;
        health.init();
        env.clock().advance(30min);
        const QStringList summaries = env.log().matching("Сводка состояния подключения");
        QCOMPARE(summaries.size(), 1);
        // endsWith leaves the start of the log line open, but everything from the method tag on
        // must match exactly, including the field order. With nothing recorded, counters print 0,
        // maps print - and times print null.
        QVERIFY2(summaries.first().endsWith(
                     "[ServiceConnectionHealth.logWindowSummary] Сводка состояния подключения окноМинут[30] rabbitПодключенСейчас[false] "
                     "rabbitПодключения[0] rabbitОтключения[0] rabbitОшибки[0] rabbitСообщения[0] обновленияКонтекста[0] "
                     "ошибкиДекодированияRabbit[0] subscribeУспех[0] subscribeОшибки[0] reconnectОшибки[0] "
                     "reconnectЗапланировано[0] игнорыПоПричинам[-] subscribeУспехПоИсточнику[-] "
                     "subscribeОшибкиПоИсточнику[-] последнееПодключениеRabbit[null] последнееОтключениеRabbit[null] "
                     "последняяОшибкаRabbit[null] последнееОбновлениеКонтекста[null] последнийУспехSubscribe[null] "
                     "последняяОшибкаSubscribe[null]"),
                 summaries.first().toUtf8().constData());
        QVERIFY(env.log().contains("Мониторинг подключения запущен периодМинут[30]"));
    }

    void countsAndMapsInOrderOfFirstAppearance()
    {
        TestEnvironment env;
        ServiceConnectionHealth health;
        health.init();
        // The sources arrive as таймер, ручной, таймер, which gives таймер:2,ручной:1. Sorting by
        // name would put ручной first, so the expected string also pins the order of first
        // appearance.
        health.markSubscribeError("e1", "таймер");
        health.markSubscribeError("e2", "ручной");
        health.markSubscribeError("e3", "таймер");
        health.markRabbitIgnored("старое_сообщение");
        health.markRabbitIgnored("несовпадение_payload_terminal");
        health.markRabbitIgnored("старое_сообщение");
        health.markRabbitConnected();
        health.markRabbitMessageReceived();
        health.markRabbitMessageReceived();
        health.markReconnectScheduled(3, 8s, "rabbit_consumer_done");
        QCOMPARE(ServiceConnectionHealth::formatMap(health.subscribeErrorsBySource()), QStringLiteral("таймер:2,ручной:1"));
        QCOMPARE(ServiceConnectionHealth::formatMap(health.ignoredByReason()),
                 QStringLiteral("старое_сообщение:2,несовпадение_payload_terminal:1"));
        // Read directly, without advancing the clock: the window is still open, so the counters
        // raised above have not been cleared yet.
        const QString line = health.summaryLine();
        QVERIFY(line.contains("rabbitПодключенСейчас[true] rabbitПодключения[1]"));
        QVERIFY(line.contains("rabbitСообщения[2]"));
        QVERIFY(line.contains("subscribeОшибки[3]"));
        QVERIFY(line.contains("reconnectЗапланировано[1]"));
        QVERIFY(!line.contains("последнееПодключениеRabbit[null]"));
        QVERIFY(env.log().contains("Мониторинг подключения: ошибка subscribe источник[таймер] ошибка[e1]"));
        QVERIFY(env.log().contains("Мониторинг подключения: запланирован реконнект источник[rabbit_consumer_done] attempt[3] delaySec[8]"));
    }

    void resetKeepsTheFlagAndLastTimes()
    {
        TestEnvironment env;
        ServiceConnectionHealth health;
        health.init();
        health.markRabbitConnected();
        health.markSubscribeSuccess("ручной");
        // Closes the first window. The counters and the per-source map start again from nothing,
        // but the connection itself has not changed, so the flag must stay true.
        env.clock().advance(30min);
        QCOMPARE(health.rabbitConnects(), 0);
        QCOMPARE(health.subscribeSuccesses(), 0);
        QVERIFY(health.subscribeSuccessBySource().isEmpty());
        QVERIFY(health.isRabbitConnectedNow());
        const QString next = health.summaryLine();
        // The window length is measured from the last reset, which has only just happened, hence 0
        // and not 30.
        QVERIFY(next.contains("окноМинут[0]"));
        QVERIFY(!next.contains("последнийУспехSubscribe[null]"));
        env.clock().advance(30min);
        // The clock stands at 60 minutes after init(), yet the second summary reports 30, because
        // each window counts from the end of the one before.
        QVERIFY(env.log().matching("Сводка состояния подключения").last().contains("окноМинут[30]"));
        QCOMPARE(env.log().matching("Сводка состояния подключения").size(), 2);
    }

    // The totals run on across the windows; the loss time is the last connected-to-lost change.
    void totalsAndTheLossOutliveTheWindow()
    {
        TestEnvironment env;
        ServiceConnectionHealth health;
        health.init();
        QVERIFY(!health.lostAt());
        health.markRabbitConnected();
        health.markRabbitMessageReceived();
        health.markRabbitDecodeError("bad");
        // Moves the loss a minute away from the start, so that its time cannot be confused with
        // that of init() or of the connect.
        env.clock().advance(1min);
        const QDateTime lost = env.clock().now();
        health.markRabbitDisconnected();
        // The clock goes from minute 1 to minute 31 and so crosses the window's end at minute 30.
        // The first message stays behind in the old window: below, the window count is 1 while the
        // total is 2.
        env.clock().advance(30min);
        // A rebuild's own disconnects while down do not move the loss.
        health.markRabbitDisconnected();
        health.markRabbitMessageReceived();
        QCOMPARE(health.rabbitMessages(), 1);
        QCOMPARE(health.totals().rabbitMessages, 2);
        QCOMPARE(health.totals().rabbitDecodeErrors, 1);
        QCOMPARE(health.totals().rabbitConnects, 1);
        // Both disconnects are counted, although only the first was a change from connected to
        // lost and set the loss time.
        QCOMPARE(health.totals().rabbitDisconnects, 2);
        QCOMPARE(health.lostAt()->toMSecsSinceEpoch(), lost.toMSecsSinceEpoch());

        // Connecting again is what lets the next disconnect count as a new loss and move the time.
        health.markRabbitConnected();
        env.clock().advance(1min);
        health.markRabbitDisconnected();
        QCOMPARE(health.lostAt()->toMSecsSinceEpoch(), env.clock().now().toMSecsSinceEpoch());
    }

    void contextUpdateLogsOnlyWithACreationTime()
    {
        TestEnvironment env;
        ServiceConnectionHealth health;
        // Without a creation time the update is counted but not logged, which is why the count at
        // the end is 2 with only one of the calls leaving a log entry.
        health.markContextUpdated(std::nullopt);
        QVERIFY(!env.log().contains("контекст обновлен"));
        // The epoch itself is a valid time: a value of 0 ms must not be taken for a missing one.
        health.markContextUpdated(QDateTime::fromMSecsSinceEpoch(0));
        QVERIFY(env.log().contains("Мониторинг подключения: контекст обновлен createdAt["));
        QCOMPARE(health.contextUpdates(), 2);
    }

    void disposalWritesAPartialWindowAndStopsTheTimer()
    {
        TestEnvironment env;
        ServiceConnectionHealth health;
        health.init();
        env.clock().advance(12min);
        health.onDispose();
        QVERIFY(env.log().matching("Сводка состояния подключения").last().contains("окноМинут[12]"));
        QVERIFY(!health.isTimerRunning());
        // Two hours would hold four full windows. The count stays at 1, the summary written on
        // disposal, so no timer fired afterwards.
        env.clock().advance(2h);
        QCOMPARE(env.log().matching("Сводка состояния подключения").size(), 1);
    }

    void initTwiceLeavesOneTimer()
    {
        TestEnvironment env;
        ServiceConnectionHealth health;
        health.init();
        // A second init() must replace or keep the running timer; with two of them the advance
        // below would write two summaries.
        health.init();
        env.clock().advance(30min);
        QCOMPARE(env.log().matching("Сводка состояния подключения").size(), 1);
    }
};

GS_TEST_GUILESS_MAIN(TestConnectionHealth)
#include "test_connection_health.moc"
