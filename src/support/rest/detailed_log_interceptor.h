#pragma once

#include "support/rest/http_interceptor.h"

// Logs request line, request headers and body, response headers and body, and errors, one
// line each at info level with the tag "ControllerApiBase". Secrets are written as three
// asterisks.
class DetailedLogInterceptor : public HttpInterceptor {
public:
    static inline const QString kTag = QStringLiteral("ControllerApiBase");

    QCoro::Task<HttpRequestOptions> onRequest(HttpRequestOptions options) override;
    QCoro::Task<HttpResponse> onResponse(HttpResponse response) override;
    QCoro::Task<HttpResult> onError(HttpError error) override;
};
