// A restaurant chain on one broker: N guest screens (the programs, offscreen, software drawing)
// on N POS terminals of the simulator, with the retries spread (the program as it ships) and,
// for comparison, synchronised (the benchmark switch GUEST_SCREEN_BENCHMARK_NO_JITTER). For
// each: publish -> applied per screen, the broker application restarted (stop, 20 s, start)
// and every connection closed at once (how long until every screen is subscribed again and
// shows the next context, the peak requests per second at the backend and connection attempts
// at the broker's port), memory per screen and the fleet's CPU while idle. Prints a table.
//
//   bench_fleet --broker-dir=DIR [--screens=N] [--jitter=both|on|off] [--down=S]
//
// Run through bench/run-fleet, which starts and stops the broker node.

#include "fleet_run.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <numeric>

namespace {

// Takes one or two fleets in turn through the same fixed series of measurements and prints the
// results side by side, one column per mode. Each run fills a Figures record, and the table is
// written only after the last run has ended. Rows are described once, by a label and a function
// that turns a record into a cell, while pointers to members let the same code print either fault
// and either time span. Waits between the steps run an event loop, so this process goes on
// handling its Qt events.
void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Nearest rank of a sorted copy.
qint64 percentile(QList<qint64> values, double fraction)
{
    // The value -1 stands for "no figure", which ms() turns into a dash.
    if (values.isEmpty()) {
        return -1;
    }
    std::sort(values.begin(), values.end());
    // The rank is rounded up and then counted from zero: with 100 values, 0.99 gives index 98 and
    // 0.5 gives index 49. The clamp keeps fractions near 0 or 1 inside the list.
    const qsizetype rank = std::clamp<qsizetype>(qsizetype(std::ceil(fraction * double(values.size()))) - 1, 0, values.size() - 1);
    return values.at(rank);
}

// The outcome of one mode and the source of one table column.
struct Figures {
    QString mode;
    // Milliseconds from publishing to applying, with the values of all rounds in one list.
    QList<qint64> latencies;
    FleetRun::Recovery restart;
    FleetRun::Recovery closeAll;
    double pssMeanMb = 0;
    double pssMaxMb = 0;
    double idleCpu = 0;
    int ended = 0;
    // Not empty if the fleet did not start. The measured fields then keep their defaults, and
    // row() prints "failed" in their place.
    QString error;
};

// The order of the steps matters: idle load, memory and latencies are taken while the fleet is
// undisturbed, and the two faults come after them on the same screens.
Figures runFleet(const QString &brokerDir, int screens, bool jitter, int downSeconds)
{
    Figures figures;
    figures.mode = jitter ? QStringLiteral("jitter") : QStringLiteral("no jitter");
    std::fprintf(stderr, "[%s] starting %d screens\n", qPrintable(figures.mode), screens);
    // Local to this call, so one mode's fleet object is destroyed before the next mode creates its
    // own.
    FleetRun fleet(FleetRun::Options{.screens = screens, .jitter = jitter, .brokerDir = brokerDir});
    if (!fleet.start(900000)) {
        figures.error = fleet.error();
        return figures;
    }
    std::fprintf(stderr, "[%s] all subscribed; idle\n", qPrintable(figures.mode));
    // Lets the work of starting up die down, as it would otherwise count towards the idle CPU.
    pause(15000);
    figures.idleCpu = fleet.cpuPercent(20000);
    const QList<qint64> pss = fleet.pssKb();
    // Without any reading both memory figures stay 0, and the division by the count is avoided.
    if (!pss.isEmpty()) {
        // The qint64 start value makes the sum 64 bits wide. The readings are in KB, so a mean of
        // 102400 becomes 100 MB.
        figures.pssMeanMb = double(std::accumulate(pss.begin(), pss.end(), qint64(0))) / double(pss.size()) / 1024.0;
        figures.pssMaxMb = double(*std::max_element(pss.begin(), pss.end())) / 1024.0;
    }
    for (int round = 0; round < 3; ++round) {
        // A round that fails to publish adds no values, so the count printed beside the
        // percentiles tells how many were really measured.
        if (fleet.publishNext()) {
            figures.latencies += fleet.publishToApplied(60000);
        }
        pause(3000);
    }
    std::fprintf(stderr, "[%s] broker application restart\n", qPrintable(figures.mode));
    figures.restart = fleet.restartBroker(downSeconds, 300000);
    // Time to settle, so that what the restart set off does not run into the figures of the next
    // fault.
    pause(15000);
    std::fprintf(stderr, "[%s] close_all_connections\n", qPrintable(figures.mode));
    figures.closeAll = fleet.closeAllConnections(300000);
    pause(5000);
    // Read last, so that screens which ended during either fault are included.
    figures.ended = fleet.endedScreens();
    return figures;
}

// Takes milliseconds but prints seconds: 12345 becomes "12.3 s", and a negative value a dash.
QString ms(qint64 value)
{
    return value < 0 ? QStringLiteral("-") : QString::number(double(value) / 1000.0, 'f', 1) + QStringLiteral(" s");
}

// Prints one line with a cell per run. The cell function is not called for a failed run, so it
// need not deal with missing figures.
void row(const QString &what, const QList<Figures> &runs, const std::function<QString(const Figures &)> &cell)
{
    QString line = QStringLiteral("| ") + what;
    for (const Figures &figures : runs) {
        line += QStringLiteral(" | ") + (figures.error.isEmpty() ? cell(figures) : QStringLiteral("failed"));
    }
    // The finished line is passed as an argument and not as the format, because labels and cells
    // may contain percent signs.
    std::printf("%s |\n", qPrintable(line));
}

// The member pointer chooses which fault's record is read. With withBrokerBack it prints seven
// rows, otherwise four.
void recoveryRows(const QString &fault, const QList<Figures> &runs, FleetRun::Recovery Figures::*recovery, bool withBrokerBack)
{
    row(fault + QStringLiteral(": every screen subscribed and showing the next context, p50 / p99 / max"), runs,
        [recovery](const Figures &f) {
            const auto &r = f.*recovery;
            // The maximum is the last element, which relies on backMs being in ascending order;
            // percentile() sorts its own copy and does not. Screens that did not return are not
            // among the times, so their number is added when it is not zero.
            return QStringLiteral("%1 / %2 / %3%4")
                .arg(ms(percentile(r.backMs, 0.5)), ms(percentile(r.backMs, 0.99)), ms(r.backMs.isEmpty() ? -1 : r.backMs.last()),
                     r.missing ? QStringLiteral(" (%1 not back)").arg(r.missing) : QString());
        });
    // Prints three rows for one time span. The second member pointer picks the span inside the
    // record that the first one picked.
    const auto rateRows = [&](const QString &span, FleetRun::Rates FleetRun::Recovery::*rates) {
        row(fault + QStringLiteral(": peak requests per second at the backend, token / connect / subscribe, ") + span, runs,
            [recovery, rates](const Figures &f) {
                const auto &r = (f.*recovery).*rates;
                return QStringLiteral("%1 / %2 / %3").arg(r.peakTokens).arg(r.peakConnects).arg(r.peakSubscribes);
            });
        row(fault + QStringLiteral(": requests in all, token / connect / subscribe, ") + span, runs, [recovery, rates](const Figures &f) {
            const auto &r = (f.*recovery).*rates;
            return QStringLiteral("%1 / %2 / %3").arg(r.tokens).arg(r.connects).arg(r.subscribes);
        });
        row(fault + QStringLiteral(": peak connection attempts per second at the broker (in all), ") + span, runs,
            [recovery, rates](const Figures &f) {
                const auto &r = (f.*recovery).*rates;
                return QStringLiteral("%1 (%2)").arg(r.peakBrokerAttempts).arg(r.brokerAttempts);
            });
    };
    rateRows(QStringLiteral("from the fault"), &FleetRun::Recovery::fromFault);
    // Asked for only after a restart, where the broker was down for a while. When just the
    // connections are closed, there is no such moment to count from.
    if (withBrokerBack) {
        rateRows(QStringLiteral("once the broker is back"), &FleetRun::Recovery::afterBrokerBack);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication application(argc, argv);
    int screens = 100;
    int downSeconds = 20;
    QString jitter = QStringLiteral("both");
    QString brokerDir;
    // Skips the program's name. The number given to mid() in each branch is the length of that
    // option's prefix, so the two must change together.
    for (const QString &argument : application.arguments().mid(1)) {
        if (argument.startsWith(QLatin1String("--screens="))) {
            screens = argument.mid(10).toInt();
        } else if (argument.startsWith(QLatin1String("--jitter="))) {
            jitter = argument.mid(9);
        } else if (argument.startsWith(QLatin1String("--down="))) {
            downSeconds = argument.mid(7).toInt();
        } else if (argument.startsWith(QLatin1String("--broker-dir="))) {
            brokerDir = argument.mid(13);
        } else {
            std::fprintf(stderr, "usage: bench_fleet --broker-dir=DIR [--screens=N] [--jitter=both|on|off] [--down=S]\n");
            return 2;
        }
    }
    // Checked before anything is started, since a run takes minutes. A screen count that is not a
    // number has become 0 and is turned away here, while a down time of 0 is accepted.
    if (brokerDir.isEmpty() || screens < 1 || downSeconds < 0
        || !(jitter == QLatin1String("both") || jitter == QLatin1String("on") || jitter == QLatin1String("off"))) {
        std::fprintf(stderr, "usage: bench_fleet --broker-dir=DIR [--screens=N] [--jitter=both|on|off] [--down=S]\n");
        return 2;
    }

    QList<Figures> runs;
    // "both" passes this test and the next one, so the modes run one after the other and never
    // load the machine together.
    if (jitter != QLatin1String("off")) {
        runs.append(runFleet(brokerDir, screens, true, downSeconds));
    }
    if (jitter != QLatin1String("on")) {
        runs.append(runFleet(brokerDir, screens, false, downSeconds));
    }

    std::printf("\nfleet of %d screens, broker application down %d s\n\n", screens, downSeconds);
    QString header = QStringLiteral("| what");
    QString rule = QStringLiteral("| ---");
    // One column per run, in the order of the list. row() walks the same list, which keeps cells
    // under their headings.
    for (const Figures &figures : runs) {
        header += QStringLiteral(" | ") + figures.mode;
        rule += QStringLiteral(" | ---");
    }
    std::printf("%s |\n%s |\n", qPrintable(header), qPrintable(rule));
    // With 100 screens and three contexts the count in brackets is 300 if every screen reported
    // each of them.
    row(QStringLiteral("publish -> applied per screen, p50 / p99 (screens x 3 contexts)"), runs, [](const Figures &f) {
        return QStringLiteral("%1 / %2 ms (%3)")
            .arg(percentile(f.latencies, 0.5))
            .arg(percentile(f.latencies, 0.99))
            .arg(f.latencies.size());
    });
    recoveryRows(QStringLiteral("broker application restart"), runs, &Figures::restart, true);
    recoveryRows(QStringLiteral("close_all_connections"), runs, &Figures::closeAll, false);
    row(QStringLiteral("PSS per screen, mean / max"), runs,
        [](const Figures &f) { return QStringLiteral("%1 / %2 MB").arg(f.pssMeanMb, 0, 'f', 1).arg(f.pssMaxMb, 0, 'f', 1); });
    row(QStringLiteral("CPU of the whole fleet while idle (one core = 100 %)"), runs,
        [](const Figures &f) { return QStringLiteral("%1 %").arg(f.idleCpu, 0, 'f', 1); });
    row(QStringLiteral("screens that ended"), runs, [](const Figures &f) { return QString::number(f.ended); });
    // The cells of a failed run say only "failed", so the reason follows below the table.
    for (const Figures &figures : runs) {
        if (!figures.error.isEmpty()) {
            std::printf("\n[%s] failed: %s\n", qPrintable(figures.mode), qPrintable(figures.error));
        }
    }
    return 0;
}
