/*
 * Assembles a ready HttpClient with default time-outs, a configuring interceptor and, if asked
 * for, one logging interceptor.
 */
#include "support/rest/http_client_builder.h"

#include "support/rest/compact_log_interceptor.h"
#include "support/rest/detailed_log_interceptor.h"

HttpTimeouts HttpClientBuilder::defaultTimeouts()
{
    using namespace std::chrono_literals;
    return HttpTimeouts{30s, 30s, 30s};
}

std::shared_ptr<HttpClient> HttpClientBuilder::instanceClient(Setup setup, RequestConfigureInterceptor::Configure configureRequest,
                                                              HttpLogType logType)
{
    // The client relies on `shared_from_this`, so it has to be created as a shared_ptr.
    auto client = std::make_shared<HttpClient>(defaultTimeouts());
    // Added before the logger, so the log shows the request as this interceptor returned it.
    client->addInterceptor(std::make_shared<RequestConfigureInterceptor>(std::move(configureRequest)));
    switch (logType) {
    case HttpLogType::None:
        break;
    case HttpLogType::Compact:
        client->addInterceptor(std::make_shared<CompactLogInterceptor>());
        break;
    case HttpLogType::Detailed:
        client->addInterceptor(std::make_shared<DetailedLogInterceptor>());
        break;
    }
    // Runs last and may be empty; it sees the finished chain and can still insert interceptors
    // ahead of these.
    if (setup) {
        setup(*client);
    }
    return client;
}
