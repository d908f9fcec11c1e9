#include "support/reporting/error_reports.h"

#include "support/di/current.h"
#include "support/reporting/stack_trace.h"
#include "support/rest/any_error.h"

namespace {

// Frames of ErrorReports itself that stand between the catch site and the stack trace.
constexpr int kOwnFrames = 2;

void send(ReportedException exception)
{
    try {
        if (const auto reporter = Current<ErrorReporter>::get()) {
            reporter->captureException(exception);
        }
    } catch (...) {
        // Reporting never fails the code that reports.
    }
}

// Kept out of line, so that the number of frames to skip holds.
[[gnu::noinline]] QList<StackFrame> traceFor(ErrorReports::Trace trace)
{
    if (trace == ErrorReports::Trace::None) {
        return {};
    }
    try {
        return StackTrace::current(kOwnFrames);
    } catch (...) {
        return {};
    }
}

} // namespace

void ErrorReports::captureException(const std::exception &error, Trace trace)
{
    send(ReportedException{AnyError::typeNameOf(error), QString::fromUtf8(error.what()), traceFor(trace)});
}

void ErrorReports::captureError(const QString &type, const QString &text, Trace trace)
{
    send(ReportedException{type, text, traceFor(trace)});
}
