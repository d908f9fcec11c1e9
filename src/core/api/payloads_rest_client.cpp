/*
 * Fetches a payload by its code through one HttpClient, built in the constructor and used by each
 * call. The Config travels inside the base-address callback and the ServiceAuth inside the
 * interceptor and header setup.
 */
#include "core/api/payloads_rest_client.h"

#include "core/api/bearer_header.h"
#include "core/api/refresh_token_interceptor.h"
#include "configs/config.h"
#include "support/reporting/error_reporting_interceptor.h"
#include "support/rest/http_client_builder.h"

// `auth` is captured by copy because the same call also hands it to BearerHeader::from, and C++
// leaves the order of the arguments open.
PayloadsRestClient::PayloadsRestClient(std::shared_ptr<Config> settings, std::shared_ptr<ServiceAuth> auth)
{
    // Token renewal, request configuration (bearer header), compact log, error reporting.
    m_client = HttpClientBuilder::instanceClient(
        [settings = std::move(settings), auth](HttpClient &client) {
            client.setBaseUrl([settings] { return settings->payloadsBaseUrl(); }, QStringLiteral("payloads_base_url"));
            client.insertInterceptor(0, RefreshTokenInterceptor::create(auth));
            client.addInterceptor(std::make_shared<ErrorReportingInterceptor>());
        },
        BearerHeader::from(auth));
}

QCoro::Task<RootPayload> PayloadsRestClient::getPayload(QString code)
{
    HttpRequestOptions options;
    options.method = "GET";
    // Encoding keeps a code such as "a/b" one segment, "a%2Fb", instead of two.
    options.path = QStringLiteral("/api/v1/payload/") + HttpRequestOptions::encodeSegment(code);
    const HttpResponse response = co_await m_client->fetch(std::move(options));
    co_return RootPayload::fromJson(response.requireJsonBody());
}
