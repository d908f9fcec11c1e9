#pragma once

#include "http/http_route.h"
#include "support/time/clock.h"

#include <chrono>

// Outages played on purpose, for soak runs and demos: for a while the terminal backend answers
// every request with 500, or with 401 whatever the token (a key set briefly away), the token
// endpoint refuses every grant with 401, or the answers to subscribe tasks come late (computed
// when the task arrives, sent seconds later). It is the first
// route, so it answers before the real ones while an outage lasts and lets everything through
// after it.
class OutageGate : public HttpRoute {
public:
    // From now on for `length`; a later call replaces the end of an outage still running.
    void failBackend(std::chrono::seconds length);
    void refuseTokens(std::chrono::seconds length);
    void rejectAllTokens(std::chrono::seconds length);
    void answerSubscribesLate(std::chrono::seconds length);

    bool backendFailing() const;
    bool tokensRefused() const;
    bool tokensRejected() const;
    // How long a subscribe answer is held back now.
    std::chrono::milliseconds subscribeAnswerDelay() const;

    static constexpr std::chrono::seconds kLateAnswer{6};

    std::optional<SimulatorReply> handle(const SimulatorRequest &request) override;

private:
    Clock::TimePoint m_backendFailsUntil{};
    Clock::TimePoint m_tokensRefusedUntil{};
    Clock::TimePoint m_tokensRejectedUntil{};
    Clock::TimePoint m_subscribesLateUntil{};
};
