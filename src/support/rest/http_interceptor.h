#pragma once

#include "support/rest/http_result.h"

#include <QCoro/QCoroTask>

// One link of a client's interceptor chain. Requests pass every interceptor's onRequest in
// order before they are sent, responses every onResponse; an error passes every onError in
// order until one of them resolves it into a response. Each default passes its value on.
// An interceptor that throws fails the request with that error.
class HttpInterceptor {
public:
    virtual ~HttpInterceptor() = default;

    virtual QCoro::Task<HttpRequestOptions> onRequest(HttpRequestOptions options);
    virtual QCoro::Task<HttpResponse> onResponse(HttpResponse response);
    // Returns the error to pass on (changed or not), or a response that ends the request.
    virtual QCoro::Task<HttpResult> onError(HttpError error);
};
