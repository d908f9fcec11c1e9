/*
 * Records a fatal signal in a file that is already open, then lets the process end as it would
 * have. Work that does not belong inside a signal handler is done by install: it opens the file,
 * builds the header text, loads the unwinder and sets up a separate stack, leaving the results in
 * file-level variables. onFatalSignal reads those and writes the report with plain write calls.
 * CrashReport::parse reads this text back, so the two must change together.
 */
#include "support/reporting/crash_handler.h"

#include "support/reporting/crash_report.h"
#include "support/reporting/crash_report_store.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
constexpr int kSignalCount = int(sizeof(kSignals) / sizeof(kSignals[0]));
constexpr int kMaxFrames = 64;
constexpr std::size_t kAltStackSize = 64 * 1024;

// Everything the handler touches is prepared when it is installed.
int g_fd = -1;
QByteArray g_header; // "release: …\nbinary: …\nstamp: …\n"
struct sigaction g_previous[kSignalCount];
bool g_installed = false;
// Set once a report has been started, so that a second fatal signal during the writing does not
// start another one; install clears it.
volatile sig_atomic_t g_handling = 0;
// Allocated by the first install and reused by later ones; uninstall leaves it in place.
char *g_altStack = nullptr;

// write may accept only part of the text, so the loop continues with the rest; an error or a zero
// result abandons it.
void writeText(const char *text, std::size_t length)
{
    while (length > 0) {
        const ssize_t written = ::write(g_fd, text, length);
        if (written <= 0) {
            return;
        }
        text += written;
        length -= std::size_t(written);
    }
}

void writeText(const char *text)
{
    writeText(text, std::strlen(text));
}

// Formats by hand because printf-style functions are not async-signal-safe. Digits come out lowest
// first and are written backwards: -42 stores '2', '4' and writes "-", "4", "2". Negating in
// unsigned arithmetic also handles the smallest long long.
void writeNumber(long long value)
{
    char digits[24];
    int length = 0;
    const bool negative = value < 0;
    unsigned long long rest = negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    do {
        digits[length++] = char('0' + rest % 10);
        rest /= 10;
    } while (rest > 0 && length < int(sizeof(digits)));
    if (negative) {
        writeText("-", 1);
    }
    while (length > 0) {
        writeText(&digits[--length], 1);
    }
}

const char *signalName(int signal)
{
    switch (signal) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "SIGNAL";
    }
}

int indexOf(int signal)
{
    for (int i = 0; i < kSignalCount; ++i) {
        if (kSignals[i] == signal) {
            return i;
        }
    }
    return -1;
}

void onFatalSignal(int signal, siginfo_t *, void *)
{
    if (!g_handling && g_fd >= 0) {
        g_handling = 1;
        writeText(CrashReport::kFirstLine.constData(), std::size_t(CrashReport::kFirstLine.size()));
        writeText("\nsignal: ");
        writeNumber(signal);
        writeText(" ");
        writeText(signalName(signal));
        writeText("\ntime: ");
        writeNumber(static_cast<long long>(std::time(nullptr)));
        writeText("\n");
        writeText(g_header.constData(), std::size_t(g_header.size()));
        // Must stay the last key: the parser takes the non-empty lines after it as frames.
        writeText("frames:\n");
        void *frames[kMaxFrames];
        const int count = ::backtrace(frames, kMaxFrames);
        // The first frame is this handler.
        if (count > 1) {
            ::backtrace_symbols_fd(frames + 1, count - 1, g_fd);
        }
        ::fsync(g_fd);
    }
    // End as the program would have ended without this handler.
    const int index = indexOf(signal);
    // The old disposition has to be back before the raise, or this handler would run again. The
    // signal is blocked while its handler runs, so the raised one arrives on return.
    if (index >= 0) {
        ::sigaction(signal, &g_previous[index], nullptr);
    } else {
        ::signal(signal, SIG_DFL);
    }
    ::raise(signal);
}

} // namespace

bool CrashHandler::install(const QString &directory, const QString &release)
{
    // Without this, a second install would save onFatalSignal itself as the previous handler.
    uninstall();
    QDir().mkpath(directory);
    CrashReportStore store(directory);
    // Has to come before the open below, which truncates the active file and would erase the
    // previous run's report.
    store.takeOverPrevious();

    const QByteArray path = QFile::encodeName(store.activePath());
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        return false;
    }
    // The descriptor and header are ready before the handlers are registered, since a signal may
    // arrive right after that.
    g_fd = fd;
    g_header = "release: " + release.toUtf8() + "\nbinary: " + CrashReport::currentBinaryName().toUtf8()
        + "\nstamp: " + CrashReport::currentBinaryStamp().toUtf8() + '\n';

    // backtrace() loads its unwinder on first use: do it now, not inside the handler.
    void *warmUp[2];
    ::backtrace(warmUp, 2);

    // A stack of its own, so that a stack overflow can still be reported.
    if (!g_altStack) {
        g_altStack = new char[kAltStackSize];
    }
    stack_t stack{};
    stack.ss_sp = g_altStack;
    stack.ss_size = kAltStackSize;
    ::sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_sigaction = onFatalSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < kSignalCount; ++i) {
        ::sigaction(kSignals[i], &action, &g_previous[i]);
    }
    g_handling = 0;
    g_installed = true;
    return true;
}

void CrashHandler::uninstall()
{
    if (g_installed) {
        for (int i = 0; i < kSignalCount; ++i) {
            ::sigaction(kSignals[i], &g_previous[i], nullptr);
        }
        g_installed = false;
    }
    if (g_fd >= 0) {
        ::close(g_fd);
        g_fd = -1;
    }
}

bool CrashHandler::isInstalled()
{
    return g_installed;
}
