#pragma once

#include "support/json/json.h"
#include "support/reporting/crash_report.h"
#include "support/reporting/error_reporter.h"
#include "support/reporting/sentry_options.h"
#include "support/time/clock.h"

#include <QList>

#include <variant>

// An HTTP exchange or a page change kept as context, with the time it happened.
struct TimedBreadcrumb {
    std::variant<HttpBreadcrumb, NavigationBreadcrumb> breadcrumb;
    Clock::TimePoint time;
};

// Error events in the Sentry event format, built from what the program reports. An event is
// built when the error is captured (its time, id and the breadcrumbs of that moment) and
// completed with the program's details when it is sent.
namespace SentryEventBuilder {

// A caught exception: level "error", the exception with its stack trace (outermost frame first,
// as the format wants it) and a "generic" handled mechanism.
Json exceptionEvent(const ReportedException &exception, Clock::TimePoint time, const QList<TimedBreadcrumb> &breadcrumbs);

// A request that failed with a response: the exception text and mechanism, the request
// interface, the "response" context, the transaction and the tags, as the report carries them.
Json failedRequestEvent(const FailedRequestReport &report, Clock::TimePoint time,
                        const QList<TimedBreadcrumb> &breadcrumbs);

// A crash of an earlier run: level "fatal", the signal as an unhandled exception of mechanism
// "signalhandler", the release of the run that crashed.
Json crashEvent(const CrashReport &report);

// Adds what every event of this program carries: platform, release (unless the event has its
// own), environment, client and the "os" and "app" contexts.
void complete(Json &event, const SentryOptions &options);

// The event wrapped in an envelope, ready to post.
QByteArray envelope(const Json &event, Clock::TimePoint sentAt);

// Time stamps as the format reads them: RFC 3339 in UTC with milliseconds.
std::string timestamp(Clock::TimePoint time);

// The name and version of this client, "guest-screen.native".
QString clientName();

} // namespace SentryEventBuilder
