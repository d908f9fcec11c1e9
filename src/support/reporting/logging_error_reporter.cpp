/*
 * Formats each captured exception or failed request as a single log line with its parts in
 * brackets.
 */
#include "support/reporting/logging_error_reporter.h"

#include "support/logger/logger_extension.h"

void LoggingErrorReporter::captureException(const ReportedException &exception)
{
    logD(QStringLiteral("exception[") + exception.type + QStringLiteral("] [") + exception.text + QLatin1Char(']'));
}

void LoggingErrorReporter::captureFailedRequest(const FailedRequestReport &report)
{
    // Two tags become "a=1, b=2"; without tags the line ends in "tags[]".
    QStringList tags;
    for (const auto &[name, value] : report.tags) {
        tags.append(name + QLatin1Char('=') + value);
    }
    logD(QStringLiteral("event[") + report.exceptionText + QStringLiteral("] tags[") + tags.join(QStringLiteral(", "))
         + QLatin1Char(']'));
}
