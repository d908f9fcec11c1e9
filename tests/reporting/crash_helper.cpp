// Installs the crash handler into the folder given as the first argument, then ends as the
// second argument says: "segv" (a write through a null pointer), "overflow" (endless
// recursion), "abort", "fpe" (the signal raised) or "exit" (normally).
#include "support/reporting/crash_handler.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdlib>

namespace {

int *volatile g_nowhere = nullptr;

int recurse(int depth)
{
    volatile char frame[512];
    frame[0] = char(depth);
    return recurse(depth + 1) + frame[0];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3) {
        return 2;
    }
    if (!CrashHandler::install(QString::fromLocal8Bit(argv[1]), QStringLiteral("guest-screen@crash-test"))) {
        return 3;
    }
    const QByteArray how = argv[2];
    if (how == "segv") {
        *g_nowhere = 1;
    } else if (how == "overflow") {
        return recurse(0);
    } else if (how == "abort") {
        std::abort();
    } else if (how == "fpe") {
        std::raise(SIGFPE);
    } else if (how == "exit") {
        return 0;
    }
    return 1;
}
