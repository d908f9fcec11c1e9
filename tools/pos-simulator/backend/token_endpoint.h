#pragma once

#include "backend/token_issuer.h"
#include "http/http_route.h"

#include <memory>

// The service account the token endpoint accepts.
struct ServiceAccount {
    QString realm;
    QString clientId;
    QString userName;
    // Empty: no grant is accepted.
    QString password;
};

// The OpenID Connect token endpoint: POST /realms/<realm>/protocol/openid-connect/token with a
// form-encoded password grant. The grant gets a token pair when realm, client id, user name
// and password are the account's, and 401 "invalid_grant" otherwise. The password is never
// logged.
class TokenEndpoint : public HttpRoute {
public:
    TokenEndpoint(ServiceAccount account, std::shared_ptr<TokenIssuer> issuer);

    std::optional<SimulatorReply> handle(const SimulatorRequest &request) override;

private:
    SimulatorReply grant(const QString &realm, const SimulatorRequest &request);

    ServiceAccount m_account;
    std::shared_ptr<TokenIssuer> m_issuer;
};
