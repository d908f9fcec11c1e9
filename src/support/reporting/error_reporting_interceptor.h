#pragma once

#include "support/rest/http_interceptor.h"

// The error reporter's HTTP integration: leaves a breadcrumb of every exchange of its client,
// which the reporter attaches to the reports that follow.
class ErrorReportingInterceptor : public HttpInterceptor {
public:
    QCoro::Task<HttpResponse> onResponse(HttpResponse response) override;
    QCoro::Task<HttpResult> onError(HttpError error) override;
};
