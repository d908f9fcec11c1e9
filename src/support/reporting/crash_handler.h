#pragma once

#include <QString>

// Writes a minimal crash report when the program dies of a fatal signal (SIGSEGV, SIGBUS,
// SIGILL, SIGFPE, SIGABRT): the signal, the time, the release, the executable and the stack as
// the loader names it (CrashReport). The file is opened when the handler is installed and the
// handler itself only writes to it (no allocation, no locks); then the signal's previous
// disposition is restored and the signal raised again, so the program ends as it would have.
// The error reporter sends the report at the next start.
namespace CrashHandler {

// Takes over a report left by the previous run (CrashReportStore), opens the report file in
// `directory` and installs the handlers. False (and nothing installed) when the file cannot be
// opened. Installing again moves the handlers to the new folder.
bool install(const QString &directory, const QString &release);

// Restores the previous handlers and closes the file.
void uninstall();

bool isInstalled();

} // namespace CrashHandler
