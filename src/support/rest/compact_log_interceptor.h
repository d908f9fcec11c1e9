#pragma once

#include "support/rest/http_interceptor.h"

// One log line per request, response and error, with the tag "Request":
//   => [METHOD URI] headers[...] data[...]
//   <= [METHOD URI] code[status] headers[...] data[...]
//   <= [METHOD URI] headers[...] Exception [type] [text]              (no response, error level)
//   <= [METHOD URI] ERROR status headers[...] [METHOD URI] code[status] data[...]   (error level)
// Secrets are written as three asterisks (HttpLogText). Also holds back the responses that the
// slow-request simulation selects.
class CompactLogInterceptor : public HttpInterceptor {
public:
    static inline const QString kTag = QStringLiteral("Request");

    QCoro::Task<HttpRequestOptions> onRequest(HttpRequestOptions options) override;
    QCoro::Task<HttpResponse> onResponse(HttpResponse response) override;
    QCoro::Task<HttpResult> onError(HttpError error) override;

    static QString requestLine(const HttpRequestOptions &options);
    static QString responseLine(const HttpResponse &response);
    static QString errorLine(const HttpError &error);
};
