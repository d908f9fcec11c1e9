#pragma once

#include "support/reporting/error_reporter.h"

#include <exception>

// Reporting from the place where an error is caught. Each call sends one exception to the
// process's ErrorReporter (Current<ErrorReporter>, installed by the support registration) and
// does nothing when there is none; none of them throws.
namespace ErrorReports {

enum class Trace {
    // No stack trace.
    None,
    // The stack of the caller: where the error was caught.
    CatchSite,
};

// The exception with its class name and text.
void captureException(const std::exception &error, Trace trace = Trace::CatchSite);
// An error known only by its class name and text.
void captureError(const QString &type, const QString &text, Trace trace = Trace::CatchSite);

} // namespace ErrorReports
