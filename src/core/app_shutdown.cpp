/*
 * Turns a closed window, SIGTERM or SIGINT into one orderly end of the program. Each of them leads
 * to AppShutdown::request, which lets the first through and starts run; when run has finished, the
 * event loop is told to exit with code 0. Signals take a detour through a socket pair, so that the
 * shutdown itself runs in the event loop and not in the signal handler.
 */
#include "core/app_shutdown.h"

#include "core/services/service_log_sender.h"
#include "support/di/service_registry.h"
#include "support/app/systemd_notifier.h"
#include "support/logger/logger_extension.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

// Set by the first request and never cleared, so a window closing during the shutdown starts no
// second one.
bool g_requested = false;
ProgramServices::Source<ServiceLogSender> g_logSender;

#ifdef Q_OS_UNIX
// The signal handler only writes the signal's number here; the event loop reads it.
int g_signalPipe[2] = {-1, -1};

void onTerminationSignal(int signal)
{
    // One byte is enough for SIGINT (2) and SIGTERM (15). write may be called in a signal handler,
    // unlike logging or most Qt calls.
    const char number = char(signal);
    [[maybe_unused]] const auto written = ::write(g_signalPipe[0], &number, 1);
}

QString signalName(int signal)
{
    return signal == SIGINT ? QStringLiteral("SIGINT") : QStringLiteral("SIGTERM");
}

void installSignalHandlers(QGuiApplication &application)
{
    // The pair must exist before the handlers are installed, or a signal would write to descriptor
    // -1. If it fails, the signals keep the handling they had.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0) {
        logE(QStringLiteral("Завершение по сигналу недоступно: socketpair"));
        return;
    }
    auto *notifier = new QSocketNotifier(g_signalPipe[1], QSocketNotifier::Read, &application);
    QObject::connect(notifier, &QSocketNotifier::activated, &application, [] {
        char number = 0;
        // One byte is taken per activation; the notifier fires again while more are waiting.
        if (::read(g_signalPipe[1], &number, 1) == 1) {
            AppShutdown::request(signalName(int(number)));
        }
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Lets system calls that a signal interrupts resume where the system supports it, instead of
    // failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}
#endif

} // namespace

void AppShutdown::install(QGuiApplication &application, ProgramServices::Source<ServiceLogSender> logSender)
{
    g_logSender = std::move(logSender);
    // The window's closing ends the program through the shutdown, not at once.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&application, &QGuiApplication::lastWindowClosed, &application,
                     [] { request(QStringLiteral("окно закрыто")); });
#ifdef Q_OS_UNIX
    installSignalHandlers(application);
#endif
}

void AppShutdown::request(const QString &reason)
{
    if (std::exchange(g_requested, true)) {
        return;
    }
    SystemdNotifier::stopping(QStringLiteral("stopping: ") + reason);
    QCoro::connect(run(reason, g_logSender), QCoreApplication::instance(), [] { QCoreApplication::exit(0); });
}

QCoro::Task<> AppShutdown::run(QString reason, ProgramServices::Source<ServiceLogSender> logSender)
{
    logI(QStringLiteral("Завершение работы [%1]").arg(reason));
    auto disposing = ServiceRegistry::instance().disposeAll();
    co_await disposing;
    // The AMQP client of the closed session goes now, joining its worker thread, not after the
    // event loop has ended.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    logI(QStringLiteral("Завершение работы: сервисы освобождены"));
    // The source is asked only now, after the services are disposed and the last line is logged;
    // an empty source or a null sender skips the flush. kLogFlushLimit is passed as its limit.
    if (auto sender = logSender ? logSender() : nullptr) {
        auto flushing = sender->sendRemaining(kLogFlushLimit);
        co_await flushing;
    }
}
