#pragma once

#include "support/rest/http_interceptor.h"

#include <functional>

// Lets the REST client configure the options of every request (headers, for one) before it
// is passed on.
class RequestConfigureInterceptor : public HttpInterceptor {
public:
    using Configure = std::function<void(HttpRequestOptions &)>;

    explicit RequestConfigureInterceptor(Configure configure) : m_configure(std::move(configure)) {}

    QCoro::Task<HttpRequestOptions> onRequest(HttpRequestOptions options) override;

private:
    Configure m_configure;
};
