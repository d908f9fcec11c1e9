/*
 * Passes the request's options on, after the callback, if set, has edited them in place.
 */
#include "support/rest/request_configure_interceptor.h"

QCoro::Task<HttpRequestOptions> RequestConfigureInterceptor::onRequest(HttpRequestOptions options)
{
    if (m_configure) {
        m_configure(options);
    }
    co_return options;
}
