#pragma once

#include "core/program_services.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <chrono>

class QGuiApplication;

// Ends the program cleanly when its window is closed or it receives SIGTERM or SIGINT: the
// services are disposed in the reverse order of their creation (the broker session closes, the
// health monitor writes its last summary), the AMQP worker thread is joined, what the log
// sender still holds is pushed (for at most 2 seconds), and the event loop ends with status 0.
class AppShutdown {
public:
    static constexpr std::chrono::seconds kLogFlushLimit{2};

    // Installs the triggers: the last window closing, SIGTERM and SIGINT, and the log sender
    // whose queue the shutdown pushes (asked for at the end; none pushes nothing). Once, before
    // the event loop runs.
    static void install(QGuiApplication &application, ProgramServices::Source<ServiceLogSender> logSender);
    // Starts the shutdown, naming what asked for it; a second request does nothing.
    static void request(const QString &reason);
    // The shutdown itself, without ending the event loop (tests run it alone), pushing what
    // `logSender` holds.
    static QCoro::Task<> run(QString reason, ProgramServices::Source<ServiceLogSender> logSender);
};
