#pragma once

#include "core/models/auth_data/auth_data.h"
#include "support/rest/http_client.h"

#include <QCoro/QCoroTask>

#include <memory>

class Config;

// The OpenID Connect token endpoint: a password grant for the service account.
class AuthRestClient {
public:
    // `config` names the endpoint ("auth_base_url") and the client id, read at each request.
    explicit AuthRestClient(std::shared_ptr<Config> config);

    // POST <auth base URL>/realms/<realm>/protocol/openid-connect/token, form fields
    // grant_type=password, client_id, username, password. Throws HttpError when the request
    // fails and JsonDecodeError when the answer is not AuthData.
    QCoro::Task<AuthData> getToken(QString password, QString realm, QString username);

    const std::shared_ptr<HttpClient> &client() const { return m_client; }

private:
    std::shared_ptr<Config> m_config;
    std::shared_ptr<HttpClient> m_client;
};
