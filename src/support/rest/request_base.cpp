#include "support/rest/request_base.h"

#include "support/logger/logger_extension.h"
#include "support/reporting/error_reports.h"

namespace {

// C++ exceptions carry no stack trace of their own: a report that wants one gets the stack of
// the place where the request framework caught the error.
void report(const AnyError &error, ErrorReports::Trace trace)
{
    ErrorReports::captureError(error.typeName(), error.toString(), trace);
}

} // namespace

void RequestSupport::reportNetworkError(const AnyError &error)
{
    // Failures of the outside world go without a trace, errors of the program with one.
    report(error, error.isProgrammingError() ? ErrorReports::Trace::CatchSite : ErrorReports::Trace::None);
}

void RequestSupport::catchInternalError(const AnyError &error)
{
    report(error, ErrorReports::Trace::CatchSite);
    const QString text = error.isProgrammingError()
        ? QStringLiteral("\n\nException[\n") + error.toString() + QStringLiteral("\n]\n") + QStringLiteral("\n\n")
        : QStringLiteral("\n\nException[") + error.typeName() + QStringLiteral("][\n") + error.toString() + QStringLiteral("\n]");
    TaggedLogger::error(QStringLiteral("RequestBase catchInternalError"), text);
}
