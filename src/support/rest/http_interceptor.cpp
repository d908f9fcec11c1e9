/*
 * Makes each step of an interceptor optional: the defaults hand their value on unchanged, and an
 * error stays an error.
 */
#include "support/rest/http_interceptor.h"

QCoro::Task<HttpRequestOptions> HttpInterceptor::onRequest(HttpRequestOptions options)
{
    co_return options;
}

QCoro::Task<HttpResponse> HttpInterceptor::onResponse(HttpResponse response)
{
    co_return response;
}

QCoro::Task<HttpResult> HttpInterceptor::onError(HttpError error)
{
    co_return HttpResult(std::move(error));
}
