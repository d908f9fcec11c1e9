#pragma once

#include "support/reporting/error_reporter.h"
#include "support/rest/http_error.h"

// Reports a failed request to the error reporter: an error without a response as an exception,
// one with a response as an event with the request, the response and tags. Bodies are sent as
// text up to 4000 characters, their secrets written as three asterisks.
class FailedRequestInterceptor {
public:
    struct Options {
        bool includeRequestBody = true;
        // The whole response body, however long.
        bool wholeResponseBody = false;
    };

    static constexpr qsizetype kMaxBodyLength = 4000;
    static inline const QString kMechanism = QStringLiteral("HttpClientIntegration");

    FailedRequestInterceptor() = default;
    explicit FailedRequestInterceptor(Options options) : m_options(options) {}

    void report(const HttpError &error) const;
    // The event for a failed request with a response.
    FailedRequestReport buildReport(const HttpResponse &response, const QString &errorMessage) const;

private:
    Options m_options;
};
