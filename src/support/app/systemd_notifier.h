#pragma once

#include <QString>

#include <chrono>

class QObject;

// What the program tells the service manager when systemd runs it as a Type=notify unit: that
// it is ready (its window is shown), that it is stopping, and, when the unit has a watchdog
// (WatchdogSec), that it is alive. The watchdog is petted from a timer on the calling thread's
// event loop, the UI thread: a screen whose event loop hangs stops petting, and systemd ends and
// restarts it. Outside systemd (no NOTIFY_SOCKET) every call does nothing.
class SystemdNotifier {
public:
    static void ready(const QString &status);
    static void stopping(const QString &status);
    // The interval at which the watchdog is petted: half the watchdog's time-out, or zero when
    // systemd asks for no watchdog.
    static std::chrono::milliseconds watchdogInterval();
    // Starts petting the watchdog, owned by `owner`; nothing without a watchdog.
    static void startWatchdog(QObject *owner);
};
