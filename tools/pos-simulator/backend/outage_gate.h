#pragma once

#include "http/http_route.h"
#include "support/time/clock.h"

#include <chrono>

// Outages played on purpose, for soak runs and demos: for a while the terminal backend answers
// every request with 500, or the token endpoint refuses every grant with 401. It is the first
// route, so it answers before the real ones while an outage lasts and lets everything through
// after it.
class OutageGate : public HttpRoute {
public:
    // From now on for `length`; a later call replaces the end of an outage still running.
    void failBackend(std::chrono::seconds length);
    void refuseTokens(std::chrono::seconds length);

    bool backendFailing() const;
    bool tokensRefused() const;

    std::optional<SimulatorReply> handle(const SimulatorRequest &request) override;

private:
    Clock::TimePoint m_backendFailsUntil{};
    Clock::TimePoint m_tokensRefusedUntil{};
};
