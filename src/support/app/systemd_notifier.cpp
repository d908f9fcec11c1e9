/*
 * Sends state strings to the service manager with sd_notify. startWatchdog takes its period from
 * watchdogInterval and, unless that is zero, pings from a repeating timer.
 */
#include "support/app/systemd_notifier.h"

#include <QObject>
#include <QTimer>

#include <systemd/sd-daemon.h>

namespace {

void notify(const QString &state)
{
    // Zero keeps NOTIFY_SOCKET in the environment, which later calls need.
    sd_notify(0, state.toUtf8().constData());
}

} // namespace

void SystemdNotifier::ready(const QString &status)
{
    notify(QStringLiteral("READY=1\nSTATUS=") + status);
}

void SystemdNotifier::stopping(const QString &status)
{
    notify(QStringLiteral("STOPPING=1\nSTATUS=") + status);
}

std::chrono::milliseconds SystemdNotifier::watchdogInterval()
{
    uint64_t usec = 0;
    if (sd_watchdog_enabled(0, &usec) <= 0 || usec == 0) {
        return std::chrono::milliseconds(0);
    }
    // Halves and converts in one step: 30000000 µs gives 15000 ms. At least 1, as zero means no
    // watchdog.
    return std::max(std::chrono::milliseconds(1), std::chrono::milliseconds(usec / 2000));
}

void SystemdNotifier::startWatchdog(QObject *owner)
{
    const auto interval = watchdogInterval();
    if (interval.count() == 0) {
        return;
    }
    // A real-time timer, not the product clock: the watchdog measures the wall time the event
    // loop takes to come round.
    auto *timer = new QTimer(owner);
    timer->setTimerType(Qt::CoarseTimer);
    QObject::connect(timer, &QTimer::timeout, timer, [] { sd_notify(0, "WATCHDOG=1"); });
    timer->start(interval);
    // The first ping goes out now, not one interval later.
    sd_notify(0, "WATCHDOG=1");
}
