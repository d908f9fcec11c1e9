#pragma once

#include "backend/token_issuer.h"
#include "http/simulator_reply.h"
#include "http/simulator_request.h"

#include <optional>

// The check every backend call makes first: a current access token from the token endpoint.
// Nothing when the request may go on, else the 401 to answer (logged with the reason, never
// with the token).
std::optional<SimulatorReply> refuseWithoutToken(const TokenIssuer &issuer, const SimulatorRequest &request);
