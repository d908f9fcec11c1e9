#pragma once

#include "backend/token_issuer.h"
#include "http/http_route.h"
#include "scenario/restaurant.h"

#include <memory>

// The payload service: GET /api/v1/payload/<code> with a bearer token answers the launch
// payload of the simulated POS terminal for a code of the restaurant, 404 for any other code.
class PayloadService : public HttpRoute {
public:
    PayloadService(std::shared_ptr<TokenIssuer> issuer, Restaurant restaurant);

    std::optional<SimulatorReply> handle(const SimulatorRequest &request) override;

private:
    std::shared_ptr<TokenIssuer> m_issuer;
    Restaurant m_restaurant;
};
