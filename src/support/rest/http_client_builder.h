#pragma once

#include "support/rest/http_client.h"
#include "support/rest/request_configure_interceptor.h"

#include <functional>
#include <memory>

// How a client logs its traffic.
enum class HttpLogType { None = 1, Compact = 2, Detailed = 3 };

// Builds the HTTP client of a REST client: connect, send and receive time-outs of 30 seconds,
// then the interceptors in order: request configuration, the log by `logType`, and whatever
// `setup` adds (renewal of the token, error reporting).
class HttpClientBuilder {
public:
    using Setup = std::function<void(HttpClient &)>;

    static std::shared_ptr<HttpClient> instanceClient(Setup setup, RequestConfigureInterceptor::Configure configureRequest,
                                                      HttpLogType logType = HttpLogType::Compact);

    static HttpTimeouts defaultTimeouts();
};
