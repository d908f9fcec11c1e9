#pragma once

#include "backend/terminal_backend.h"
#include "backend/token_issuer.h"
#include "broker/broker_channel.h"
#include "control/control_api.h"
#include "http/simulator_http_server.h"
#include "plugin/plugin_state.h"
#include "plugin/scenario_player.h"
#include "scenario/scenario_library.h"
#include "settings/simulator_settings.h"

#include <memory>
#include <optional>
#include <stdexcept>

// The simulator could not start: its port is taken, its scenarios cannot be read, its state
// folder cannot be written.
class SimulatorStartError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Everything outside the guest screen, wired together: the HTTP side on loopback (token
// endpoint, terminal backend, payload service, image server, controls) and the POS plugin
// playing its scenarios to the broker. Tests build one in-process and drive it through its
// parts; the program builds one from its settings.
class PosSimulator {
public:
    // Without a broker channel the simulator talks to the broker of the settings.
    explicit PosSimulator(SimulatorSettings settings, std::shared_ptr<BrokerChannel> broker = nullptr);
    ~PosSimulator();

    // Listens, loads the scenarios, writes the state files and, with `play`, starts the player.
    // Throws SimulatorStartError.
    void start(bool play = true);

    QString baseUrl() const { return m_server.baseUrl(); }
    // The payload the POS plugin launches the guest screen with.
    const PayloadData &launchPayload() const;
    // The payload of the `number`-th POS terminal (from 1; the first is launchPayload()).
    PayloadData launchPayload(int number) const;

    const SimulatorSettings &settings() const { return m_settings; }
    const ScenarioLibrary &library() const { return *m_library; }
    ScenarioPlayer &player() { return *m_player; }
    PluginState &plugin() { return *m_plugin; }
    TokenIssuer &tokens() { return *m_tokens; }
    ControlApi &control() { return *m_control; }
    SimulatorHttpServer &server() { return m_server; }

private:
    void writeStateFiles() const;

    SimulatorSettings m_settings;
    std::shared_ptr<BrokerChannel> m_broker;
    SimulatorHttpServer m_server;
    std::optional<ScenarioLibrary> m_library;
    std::shared_ptr<TokenIssuer> m_tokens;
    std::shared_ptr<PluginState> m_plugin;
    std::shared_ptr<TerminalBackend> m_backend;
    std::shared_ptr<ScenarioPlayer> m_player;
    std::shared_ptr<ControlApi> m_control;
};
