/*
 * Test double that appends each report to a public list per kind, in call order, and sends nothing
 * on. The lists are never cleared here and have no lock, so a test reads them on the reporting
 * thread.
 */
#pragma once

#include "support/reporting/error_reporter.h"

#include <QList>

// Keeps every report for the test to inspect.
class RecordingErrorReporter : public ErrorReporter {
public:
    void captureException(const ReportedException &exception) override { exceptions.append(exception); }
    void captureFailedRequest(const FailedRequestReport &report) override { events.append(report); }
    void addBreadcrumb(const HttpBreadcrumb &breadcrumb) override { breadcrumbs.append(breadcrumb); }
    void addNavigationBreadcrumb(const NavigationBreadcrumb &breadcrumb) override { pages.append(breadcrumb); }

    QList<ReportedException> exceptions;
    QList<FailedRequestReport> events;
    QList<HttpBreadcrumb> breadcrumbs;
    QList<NavigationBreadcrumb> pages;
};
