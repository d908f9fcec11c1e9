#pragma once

#include "support/reporting/error_reporter.h"

// Stands in for the error-reporting service: writes each report as one log line at debug
// level and keeps no breadcrumbs.
class LoggingErrorReporter : public ErrorReporter {
public:
    void captureException(const ReportedException &exception) override;
    void captureFailedRequest(const FailedRequestReport &report) override;
    void addBreadcrumb(const HttpBreadcrumb &) override {}
};
