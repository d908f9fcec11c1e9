// A long run of the whole link under faults: the POS simulator plays its scenarios in a loop
// through the private broker to the guest screen (both as programs, offscreen) and issues
// tokens that expire every 30 seconds, while faults chosen at random (seeded, the seed
// printed) hit the broker, the screen's queue, the backend and the identity server. The short
// form (CI) lasts about 2 minutes;
// GUEST_SCREEN_SOAK_MINUTES sets the length (scripts/soak --minutes=60) and
// GUEST_SCREEN_SOAK_SEED repeats a run.

#include "end_to_end_run.h"
#include "test_broker.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <functional>

namespace {

constexpr int kTokenLifetimeSeconds = 30;
constexpr int kWarmUpMs = 10000;
// A plugin that restarted as the last fault hears from the screen at its next renewal, at most 5
// minutes later.
constexpr int kCatchUpMs = 360000;
// A published context counts as missed only when the consumer was open this long before and
// after it: the moments around a fault belong to the fault.
constexpr qint64 kOpenMarginMs = 1000;

int soakMinutes()
{
    bool ok = false;
    const int minutes = qEnvironmentVariable("GUEST_SCREEN_SOAK_MINUTES").toInt(&ok);
    return ok && minutes > 0 ? minutes : 2;
}

quint32 soakSeed()
{
    bool ok = false;
    const quint32 seed = qEnvironmentVariable("GUEST_SCREEN_SOAK_SEED").toUInt(&ok);
    return ok ? seed : QRandomGenerator::global()->generate();
}

int playerRound(EndToEndRun &run)
{
    const Json status = run.status();
    return status.contains("player") ? status["player"].value("round", 0) : 0;
}

// Resident memory (kB) and thread count of a process.
struct ProcessFigures {
    qint64 residentKb = 0;
    // Of it: anonymous memory (heaps, pictures, stacks) and mapped files (code, fonts).
    qint64 anonymousKb = 0;
    qint64 fileKb = 0;
    int threads = 0;
};

ProcessFigures figuresOf(qint64 pid)
{
    ProcessFigures figures;
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return figures;
    }
    for (const QByteArray &line : status.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 2 && fields[0] == "VmRSS:") {
            figures.residentKb = fields[1].toLongLong();
        } else if (fields.size() >= 2 && fields[0] == "RssAnon:") {
            figures.anonymousKb = fields[1].toLongLong();
        } else if (fields.size() >= 2 && fields[0] == "RssFile:") {
            figures.fileKb = fields[1].toLongLong();
        } else if (fields.size() >= 2 && fields[0] == "Threads:") {
            figures.threads = fields[1].toInt();
        }
    }
    return figures;
}

qint64 median(QList<qint64> values)
{
    if (values.isEmpty()) {
        return 0;
    }
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

qint64 brokerPid()
{
    QFile file(QStringLiteral(GUEST_SCREEN_BROKER_DIR "/pid"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toLongLong() : 0;
}

// The spans in which the screen's consumer was open, from its log (local times).
QList<QPair<QDateTime, QDateTime>> consumerOpenSpans(const QString &log)
{
    static const QRegularExpression line(
        QStringLiteral("^(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3})\\d* .*(onConsumer Channel|Rabbit consumer завершен|"
                       "Ошибка потока Rabbit consumer|Rabbit stopListen запрошен)"),
        QRegularExpression::MultilineOption);
    QList<QPair<QDateTime, QDateTime>> spans;
    std::optional<QDateTime> openedAt;
    for (auto it = line.globalMatch(log); it.hasNext();) {
        const auto match = it.next();
        const QDateTime time = QDateTime::fromString(match.captured(1), QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        if (match.captured(2) == QLatin1String("onConsumer Channel")) {
            openedAt = time;
        } else if (openedAt) {
            spans.append({*openedAt, time});
            openedAt.reset();
        }
    }
    if (openedAt) {
        spans.append({*openedAt, QDateTime::currentDateTime().addDays(1)});
    }
    return spans;
}

// Subscribe answers whose context was shown although a queue context had been applied after
// the subscribe was sent: the screen turned back to an older state. One line per case.
QStringList answersThatTurnedBack(const QString &log)
{
    static const QRegularExpression line(
        QStringLiteral("^(\\S+ \\S+).*(?:sendSubscribe\\[([^\\]]+)\\] (старт|контекст применен)|(Применяем app context))"),
        QRegularExpression::MultilineOption);
    // Per subscribe source: whether a queue context was applied since its request started.
    QHash<QString, bool> overtaken;
    QStringList turnedBack;
    for (auto it = line.globalMatch(log); it.hasNext();) {
        const auto match = it.next();
        if (!match.captured(4).isEmpty()) {
            for (auto entry = overtaken.begin(); entry != overtaken.end(); ++entry) {
                entry.value() = true;
            }
        } else if (match.captured(3) == QLatin1String("старт")) {
            overtaken.insert(match.captured(2), false);
        } else if (overtaken.take(match.captured(2))) {
            turnedBack.append(match.captured(1) + QLatin1Char(' ') + match.captured(2));
        }
    }
    return turnedBack;
}

bool withinOpenSpan(const QList<QPair<QDateTime, QDateTime>> &spans, const QDateTime &utc)
{
    const QDateTime local = utc.toLocalTime();
    return std::any_of(spans.begin(), spans.end(), [&](const auto &span) {
        return span.first.msecsTo(local) >= kOpenMarginMs && local.msecsTo(span.second) >= kOpenMarginMs;
    });
}

} // namespace

class TestSoak : public QObject {
    Q_OBJECT

private:
    using Fault = std::function<void()>;

    QList<QPair<QString, Fault>> faults(EndToEndRun &run)
    {
        const auto freeze = [] {
            const qint64 pid = brokerPid();
            QVERIFY(pid > 0);
            ::kill(pid_t(pid), SIGSTOP);
            QTest::qWait(30000);
            ::kill(pid_t(pid), SIGCONT);
        };
        return {
            {QStringLiteral("the broker closes all connections"), [] { TestBroker::closeAllConnections(); }},
            {QStringLiteral("the broker application stops and starts"),
             [] {
                 TestBroker::stopApp();
                 QTest::qWait(5000);
                 TestBroker::startApp();
             }},
            {QStringLiteral("the broker's process is frozen for 30 s"), freeze},
            {QStringLiteral("the screen's queue is deleted"), [&run] { TestBroker::deleteQueue(run.screenQueue()); }},
            // The outages of the backend and of the identity server start with the broker dropping
            // every connection, so that the rebuild meets them, and last until they end.
            {QStringLiteral("the backend answers 500 for 20 s"),
             [&run] {
                 QVERIFY(run.control(QStringLiteral("fail-backend?seconds=20")));
                 TestBroker::closeAllConnections();
                 QTest::qWait(20000);
             }},
            {QStringLiteral("the identity server refuses every grant for 40 s"),
             [&run] {
                 QVERIFY(run.control(QStringLiteral("refuse-tokens?seconds=40")));
                 TestBroker::closeAllConnections();
                 QTest::qWait(40000);
             }},
            // The backend answers 401 whatever the token (its key set briefly away): every rebuild
            // fails, each with a new token, and the launch payload is never forgotten.
            {QStringLiteral("the backend answers 401 to every token for 20 s"),
             [&run] {
                 QVERIFY(run.control(QStringLiteral("reject-tokens?seconds=20")));
                 TestBroker::closeAllConnections();
                 QTest::qWait(20000);
             }},
            // The plugin restarts and forgets its subscribers: it publishes nothing to the screen
            // until the screen renews its subscription (within 5 minutes).
            {QStringLiteral("the plugin restarts"), [&run] { QVERIFY(run.control(QStringLiteral("restart-plugin"))); }},
            // The rebuild's subscribe answer comes 6 s late, after newer contexts came through
            // the queue: it must not turn the screen back.
            {QStringLiteral("subscribe answers come late"),
             [&run] {
                 QVERIFY(run.control(QStringLiteral("late-subscribe?seconds=15")));
                 TestBroker::closeAllConnections();
                 QTest::qWait(15000);
             }},
            {QStringLiteral("malformed messages arrive"),
             [&run] {
                 TestBroker::publish(run.screenQueue(), "{not json");
                 TestBroker::publish(run.screenQueue(), R"({"method":"create_task","data":{"terminal_id":42}})");
                 TestBroker::publish(run.screenQueue(), "[]");
             }},
        };
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(TestBroker::port() > 0, "the test broker is not running");
    }

    void theScreenComesBackFromEveryFault()
    {
        const int minutes = soakMinutes();
        const quint32 seed = soakSeed();
        qInfo("soak seed[%u] minutes[%d] (GUEST_SCREEN_SOAK_SEED=%u repeats it)", seed, minutes, seed);
        QRandomGenerator random(seed);

        EndToEndRun run;
        QVERIFY2(run.startSimulator(kScenarioSpeed, true, kTokenLifetimeSeconds), qPrintable(run.error()));
        QVERIFY2(run.startScreen(), qPrintable(run.error()));
        QVERIFY2(waitFor([&] { return !run.screenQueue().isEmpty(); }, 60000), qPrintable(run.screenLog().right(4000)));
        QVERIFY(run.control(QStringLiteral("resume")));
        QVERIFY2(waitFor([&] { return !run.applied().isEmpty(); }, 60000), qPrintable(run.screenLog().right(4000)));
        // Warm-up: every scenario shown once (pictures loaded and cached), then a while more.
        QVERIFY2(waitFor([&] { return playerRound(run) >= 2; }, 180000), "the scenarios did not play through");
        QTest::qWait(kWarmUpMs);
        const ProcessFigures started = figuresOf(run.screenProcessId());
        qInfo("soak start rss[%lld kB] threads[%d]", started.residentKb, started.threads);

        // Faults for the length of the run; the catch-up follows.
        const auto kinds = faults(run);
        QElapsedTimer clock;
        clock.start();
        const qint64 faultsUntilMs = qint64(minutes) * 60000;
        // Resident memory swings by several per cent from one moment to the next (a picture
        // decoded, a rebuild under way): the median of the first quarter of the faults, just
        // after the warm-up, is compared with the median of the last quarter.
        const qint64 warmUntilMs = faultsUntilMs / 4;
        const qint64 lastFromMs = faultsUntilMs - faultsUntilMs / 4;
        QList<qint64> warmSamples;
        QList<qint64> lastSamples;
        QTimer sampler;
        sampler.setInterval(5000);
        QObject::connect(&sampler, &QTimer::timeout, [&] {
            const qint64 at = clock.elapsed();
            const ProcessFigures sample = figuresOf(run.screenProcessId());
            const qint64 residentKb = sample.residentKb;
            qInfo("soak sample rss[%lld kB] anon[%lld kB] file[%lld kB] at[%lld s]", residentKb, sample.anonymousKb,
                  sample.fileKb, at / 1000);
            if (at < warmUntilMs) {
                warmSamples.append(residentKb);
            } else if (at >= lastFromMs && at < faultsUntilMs) {
                lastSamples.append(residentKb);
            }
        });
        sampler.start();
        std::optional<ProcessFigures> warm;
        ProcessFigures peak = started;
        int injected = 0;
        while (clock.elapsed() < faultsUntilMs) {
            QTest::qWait(int(5000 + random.bounded(10000)));
            const auto &fault = kinds[int(random.bounded(quint32(kinds.size())))];
            qInfo("soak fault[%s] at[%lld s]", qPrintable(fault.first), clock.elapsed() / 1000);
            fault.second();
            ++injected;
            const ProcessFigures now = figuresOf(run.screenProcessId());
            peak.threads = std::max(peak.threads, now.threads);
            if (!warm && clock.elapsed() >= warmUntilMs) {
                warm = now;
                qInfo("soak warm rss[%lld kB] threads[%d] at[%lld s]", now.residentKb, now.threads, clock.elapsed() / 1000);
            }
            QVERIFY2(!run.screenEnded(), qPrintable(run.screenLog().right(4000)));
        }

        sampler.stop();

        // After the last fault the screen shows the next context published within two minutes;
        // once the player holds, it shows the last one.
        const QDateTime faultsEnded = QDateTime::currentDateTimeUtc();
        QElapsedTimer catchUp;
        catchUp.start();
        QVERIFY2(waitFor(
                     [&] {
                         const auto published = run.published();
                         return !published.isEmpty() && published.last() > faultsEnded && run.applied().contains(published.last());
                     },
                     kCatchUpMs),
                 qPrintable(run.screenLog().right(4000)));
        const qint64 caughtUpMs = catchUp.elapsed();
        QVERIFY(run.control(QStringLiteral("pause")));
        QVERIFY2(waitFor(
                     [&] {
                         const auto published = run.published();
                         const auto applied = run.applied();
                         return !applied.isEmpty() && applied.last() == published.last();
                     },
                     10000),
                 qPrintable(run.screenLog().right(4000)));
        const ProcessFigures last = figuresOf(run.screenProcessId());
        qInfo("soak faults[%d] caughtUpMs[%lld] rss[%lld kB] threads[%d] peakThreads[%d]", injected, caughtUpMs,
              last.residentKb, last.threads, peak.threads);

        // In order, never back in time; every context published while the consumer was open applied.
        const auto published = run.published();
        const auto applied = run.applied();
        QVERIFY(std::is_sorted(applied.begin(), applied.end()));
        const auto spans = consumerOpenSpans(run.screenLog());
        QStringList missed;
        for (const QDateTime &time : published) {
            if (withinOpenSpan(spans, time) && !applied.contains(time)) {
                missed.append(time.toString(Qt::ISODateWithMs));
            }
        }
        QVERIFY2(missed.isEmpty(), qPrintable(missed.join(QStringLiteral(", "))));
        // A late subscribe answer never replaced a context that came through the queue after it
        // was asked for.
        const QStringList turnedBack = answersThatTurnedBack(run.screenLog());
        QVERIFY2(turnedBack.isEmpty(), qPrintable(turnedBack.join(QStringLiteral(", "))));

        // Memory stays flat: the last quarter's median is at most 1.25 times the first
        // quarter's, in the short form as in an hour. Threads stay bounded; no crash.
        QVERIFY(warm.has_value());
        const qint64 warmMedianKb = median(warmSamples);
        const qint64 lastMedianKb = median(lastSamples);
        qInfo("soak rss median first quarter[%lld kB, %lld samples] last quarter[%lld kB, %lld samples]", warmMedianKb,
              qint64(warmSamples.size()), lastMedianKb, qint64(lastSamples.size()));
        QVERIFY(!warmSamples.isEmpty() && !lastSamples.isEmpty());
        QVERIFY2(lastMedianKb * 4 <= warmMedianKb * 5,
                 qPrintable(QStringLiteral("%1 kB → %2 kB").arg(warmMedianKb).arg(lastMedianKb)));
        QVERIFY2(peak.threads <= started.threads + 4, qPrintable(QStringLiteral("%1 → %2").arg(started.threads).arg(peak.threads)));
        QVERIFY(!run.screenEnded());
        QVERIFY(!run.screenCrashed());
    }
};

int main(int argc, char *argv[])
{
    // A long run outlasts Qt Test's limit for one test function (5 minutes by default).
    qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number((qint64(soakMinutes()) * 60 + 900) * 1000));
    QCoreApplication application(argc, argv);
    TestSoak test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_soak.moc"
