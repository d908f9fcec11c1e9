/*
 * Sends connect and task requests to a component of a terminal. Both methods follow one path:
 * build the address with componentPath, put the model in as JSON, fetch through the shared client
 * and decode the JSON answer into a response model.
 */
#include "core/api/terminals_rest_client.h"

#include "core/api/bearer_header.h"
#include "core/api/refresh_token_interceptor.h"
#include "configs/config.h"
#include "support/reporting/error_reporting_interceptor.h"
#include "support/rest/http_client_builder.h"

namespace {

// Both names are encoded separately, so a slash inside one cannot shift the path: terminal "t/1"
// with component "c" gives /api/v1/terminals/t%2F1/components/c.
QString componentPath(const QString &terminalId, const QString &component)
{
    return QStringLiteral("/api/v1/terminals/") + HttpRequestOptions::encodeSegment(terminalId) + QStringLiteral("/components/")
        + HttpRequestOptions::encodeSegment(component);
}

} // namespace

TerminalsRestClient::TerminalsRestClient(std::shared_ptr<Config> settings, std::shared_ptr<ServiceAuth> auth)
{
    // Request configuration (bearer header), compact log, token renewal, error reporting.
    m_client = HttpClientBuilder::instanceClient(
        [settings = std::move(settings), auth](HttpClient &client) {
            client.setBaseUrl([settings] { return settings->terminalsBaseUrl(); }, QStringLiteral("terminals_base_url"));
            // Renewal is appended here, behind the interceptors the client already has, whereas
            // PayloadsRestClient inserts it at index 0.
            client.addInterceptor(RefreshTokenInterceptor::create(auth));
            client.addInterceptor(std::make_shared<ErrorReportingInterceptor>());
        },
        BearerHeader::from(auth));
}

QCoro::Task<ConnectResponse> TerminalsRestClient::sendConnect(QString componentKey, ConnectData data, QString terminalId)
{
    HttpRequestOptions options;
    options.method = "PUT";
    options.path = componentPath(terminalId, componentKey) + QStringLiteral("/connect");
    options.body = HttpBody::json(data.toJson());
    const HttpResponse response = co_await m_client->fetch(std::move(options));
    co_return ConnectResponse::fromJson(response.requireJsonBody());
}

QCoro::Task<TaskResponse> TerminalsRestClient::sendTask(QString componentName, TaskData data, QString terminalId,
                                                        std::optional<bool> wait)
{
    HttpRequestOptions options;
    options.method = "POST";
    options.path = componentPath(terminalId, componentName) + QStringLiteral("/tasks");
    // Tests whether a value was given, not the value itself: std::nullopt adds no query, while
    // false still sends wait=false.
    if (wait) {
        options.queryParameters.append({QStringLiteral("wait"), *wait ? QStringLiteral("true") : QStringLiteral("false")});
    }
    options.body = HttpBody::json(data.toJson());
    const HttpResponse response = co_await m_client->fetch(std::move(options));
    co_return TaskResponse::fromJson(response.requireJsonBody());
}
