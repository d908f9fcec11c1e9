#pragma once

#include "backend/outage_gate.h"
#include "backend/terminal_backend.h"
#include "backend/token_issuer.h"
#include "http/http_route.h"
#include "plugin/plugin_state.h"
#include "plugin/scenario_player.h"

#include <memory>

// The simulator's own controls, for tests and demos (loopback only, like everything else):
//
//  GET  /simulator/status   player position, subscribed screens, connects per screen, tokens issued
//  POST /simulator/next     play the next step at once
//  POST /simulator/pause    stop the clock of the scenario (steps by /next still play)
//  POST /simulator/resume
//  POST /simulator/fail-backend?seconds=N    the terminal backend answers 500 for N seconds
//  POST /simulator/refuse-tokens?seconds=N   the token endpoint refuses every grant for N seconds
//  POST /simulator/reject-tokens?seconds=N   the terminal backend answers 401 to any token for N seconds
//  POST /simulator/late-subscribe?seconds=N  for N seconds subscribe answers are sent 6 s after they were computed
//  POST /simulator/restart-plugin            the plugin restarts: it forgets every subscribed screen
class ControlApi : public HttpRoute {
public:
    ControlApi(std::shared_ptr<ScenarioPlayer> player, std::shared_ptr<PluginState> plugin,
               std::shared_ptr<TokenIssuer> issuer, std::shared_ptr<TerminalBackend> backend,
               std::shared_ptr<OutageGate> outages);

    std::optional<SimulatorReply> handle(const SimulatorRequest &request) override;

    Json status() const;

private:
    std::shared_ptr<ScenarioPlayer> m_player;
    std::shared_ptr<PluginState> m_plugin;
    std::shared_ptr<TokenIssuer> m_issuer;
    std::shared_ptr<TerminalBackend> m_backend;
    std::shared_ptr<OutageGate> m_outages;
};
