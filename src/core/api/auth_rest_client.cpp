/*
 * Sends the password grant as a form and decodes the JSON answer into AuthData, through a client
 * built once in the constructor.
 */
#include "core/api/auth_rest_client.h"

#include "configs/config.h"
#include "support/reporting/error_reporting_interceptor.h"
#include "support/rest/http_client_builder.h"

AuthRestClient::AuthRestClient(std::shared_ptr<Config> config) : m_config(std::move(config))
{
    m_client = HttpClientBuilder::instanceClient(
        [config = m_config](HttpClient &client) {
            // The lambda holds its own share of the configuration, not `this`, and is evaluated
            // later, so a changed address takes effect.
            client.setBaseUrl([config] { return config->authBaseUrl(); }, QStringLiteral("auth_base_url"));
            client.addInterceptor(std::make_shared<ErrorReportingInterceptor>());
        },
        // The token request carries no bearer header.
        [](HttpRequestOptions &) {});
}

// The strings are taken by value because a coroutine may outlive its caller's arguments.
QCoro::Task<AuthData> AuthRestClient::getToken(QString password, QString realm, QString username)
{
    HttpRequestOptions options;
    options.method = "POST";
    // Encoding keeps a "/" in the realm from adding a path segment.
    options.path = QStringLiteral("/realms/") + HttpRequestOptions::encodeSegment(realm)
        + QStringLiteral("/protocol/openid-connect/token");
    options.body = HttpBody::form({
        {QStringLiteral("grant_type"), QStringLiteral("password")},
        {QStringLiteral("client_id"), m_config->authClientId()},
        {QStringLiteral("username"), username},
        {QStringLiteral("password"), password},
    });
    const HttpResponse response = co_await m_client->fetch(std::move(options));
    co_return AuthData::fromJson(response.requireJsonBody());
}
