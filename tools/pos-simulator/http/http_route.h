#pragma once

#include "http/simulator_reply.h"
#include "http/simulator_request.h"

#include <optional>

// One part of the simulator's HTTP side. It answers the requests under its paths and returns
// nothing for the others, which the server then offers to the next route.
class HttpRoute {
public:
    virtual ~HttpRoute() = default;
    virtual std::optional<SimulatorReply> handle(const SimulatorRequest &request) = 0;
};
