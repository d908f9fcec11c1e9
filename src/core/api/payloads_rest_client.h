#pragma once

#include "core/models/payload/root_payload.h"
#include "support/rest/http_client.h"

#include <QCoro/QCoroTask>

#include <memory>

class Config;
class ServiceAuth;

// The payload service: exchanges a connection code for the connection payload. Requests carry
// the bearer token; a 401 renews the token and repeats the request.
class PayloadsRestClient {
public:
    // `settings` name the backend ("payloads_base_url"), read at each request; `auth`
    // gives the bearer token and renews it.
    PayloadsRestClient(std::shared_ptr<Config> settings, std::shared_ptr<ServiceAuth> auth);

    // GET /api/v1/payload/<code>, the code percent-encoded as one path segment.
    QCoro::Task<RootPayload> getPayload(QString code);

    const std::shared_ptr<HttpClient> &client() const { return m_client; }

private:
    std::shared_ptr<HttpClient> m_client;
};
