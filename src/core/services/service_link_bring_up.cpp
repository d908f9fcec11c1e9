#include "core/services/service_link_bring_up.h"

#include "core/services/service_auth.h"
#include "core/services/service_payloads.h"
#include "core/services/service_terminals.h"

namespace {

template <class T>
std::optional<AnyError> failureOf(const Outcome<T> &outcome)
{
    return outcome.isSuccess() ? std::nullopt : std::optional<AnyError>(outcome.error());
}

// The service comes in by value, here and in the two helpers below: the coroutine keeps its own
// pointer, so the service outlives the wait.
QCoro::Task<std::optional<AnyError>> fetchNewToken(std::shared_ptr<ServiceAuth> auth)
{
    auto request = auth->getNewToken(/*withProgressDialog*/ true);
    co_return failureOf(co_await request);
}

QCoro::Task<std::optional<AnyError>> connectTerminal(std::shared_ptr<ServiceTerminals> terminals)
{
    auto connecting = terminals->sendConnect({.withProgressDialog = true});
    co_return failureOf(co_await connecting);
}

QCoro::Task<std::optional<AnyError>> subscribeTerminal(std::shared_ptr<ServiceTerminals> terminals)
{
    auto subscribing = terminals->sendSubscribe();
    co_return failureOf(co_await subscribing);
}

} // namespace

ServiceLinkBringUp::Steps ServiceLinkBringUp::Steps::of(std::shared_ptr<ServicePayloads> payloads,
                                                        std::shared_ptr<ServiceAuth> auth,
                                                        std::shared_ptr<ServiceTerminals> terminals)
{
    Steps steps;
    steps.hasPayload = [payloads] { return payloads->payload().has_value(); };
    steps.hasToken = [auth] { return auth->isContainsToken(); };
    steps.fetchToken = [auth] { return fetchNewToken(auth); };
    steps.connect = [terminals] { return connectTerminal(terminals); };
    steps.subscribe = [terminals] { return subscribeTerminal(terminals); };
    return steps;
}

ServiceLinkBringUp::ServiceLinkBringUp(Steps steps) : m_steps(std::move(steps)) {}

QCoro::Task<ServiceLinkBringUp::Result> ServiceLinkBringUp::run(std::function<bool()> stillWanted)
{
    // The steps are copied: the run goes on even when the service goes first.
    const Steps steps = m_steps;
    if (!steps.hasPayload()) {
        co_return Result{Result::Stage::NoPayload, std::nullopt};
    }
    if (!steps.hasToken()) {
        auto fetching = steps.fetchToken();
        const std::optional<AnyError> failure = co_await fetching;
        // Asked before the failure is looked at, so a caller that has gone gets Abandoned even
        // when the token failed. An empty stillWanted counts as yes, and with a token already
        // present the question is not asked at all.
        if (stillWanted && !stillWanted()) {
            co_return Result{Result::Stage::Abandoned, std::nullopt};
        }
        if (failure) {
            co_return Result{Result::Stage::TokenFailed, failure};
        }
    }
    auto connecting = steps.connect();
    // The optional itself is the test: it holds a value only when the step failed.
    if (auto failure = co_await connecting) {
        co_return Result{Result::Stage::ConnectFailed, failure};
    }
    auto subscribing = steps.subscribe();
    if (auto failure = co_await subscribing) {
        co_return Result{Result::Stage::SubscribeFailed, failure};
    }
    co_return Result{Result::Stage::Done, std::nullopt};
}

ServiceLinkBringUp::Steps ServiceLinkBringUp::Steps::offline()
{
    Steps steps;
    steps.hasPayload = [] { return true; };
    steps.hasToken = [] { return true; };
    // It captures nothing, so its coroutine does not depend on the lambda object staying alive,
    // and one lambda can serve all three steps.
    const auto nothing = []() -> QCoro::Task<std::optional<AnyError>> { co_return std::nullopt; };
    steps.fetchToken = nothing;
    steps.connect = nothing;
    steps.subscribe = nothing;
    return steps;
}
