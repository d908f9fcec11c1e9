/*
 * Starts a coroutine that nobody awaits and turns an exception from it into a log line and an
 * error report.
 */
#include "support/async/run_detached.h"

#include "support/logger/logger_extension.h"
#include "support/reporting/error_reports.h"

#include <exception>
#include <typeinfo>

namespace {

// Both parameters are taken by value so that they live in the coroutine's frame after runDetached
// has returned.
QCoro::Task<> guard(QCoro::Task<> task, QString what)
{
    try {
        co_await task;
    } catch (const std::exception &error) {
        TaggedLogger::error(QStringLiteral("Unhandled error:"),
                            what + QStringLiteral("  ERROR: ") + QString::fromUtf8(error.what()));
        ErrorReports::captureException(error);
    } catch (...) {
        // Something thrown outside std::exception carries no message to read, so the task's name
        // is the only detail.
        TaggedLogger::error(QStringLiteral("Unhandled error:"), what + QStringLiteral("  ERROR: unknown exception"));
        ErrorReports::captureError(QStringLiteral("UnknownException"), what);
    }
}

} // namespace

void runDetached(QCoro::Task<> task, QString what)
{
    // The guard runs up to its first suspension now; afterwards it lives on its own.
    guard(std::move(task), std::move(what));
}
