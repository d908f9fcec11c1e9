#pragma once

#include "app/models/payload/root_payload.h"
#include "support/rest/http_client.h"

#include <QCoro/QCoroTask>

#include <memory>

// The payload service: exchanges a connection code for the connection payload. Requests carry
// the bearer token; a 401 renews the token and repeats the request.
class PayloadsRestClient {
public:
    PayloadsRestClient();

    // GET /api/v1/payload/<code>, the code percent-encoded as one path segment.
    QCoro::Task<RootPayload> getPayload(QString code);

    const std::shared_ptr<HttpClient> &client() const { return m_client; }

private:
    std::shared_ptr<HttpClient> m_client;
};
