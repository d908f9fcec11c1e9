#pragma once

#include <chrono>
#include <functional>

#include "backend/token_issuer.h"
#include "broker/broker_address.h"
#include "broker/broker_channel.h"
#include "http/http_route.h"
#include "plugin/plugin_state.h"

#include <QDateTime>
#include <QMap>

#include <memory>

// The terminal-plugin backend as the guest screen calls it, with a bearer token:
//
//  PUT  /api/v1/terminals/<screen terminal id>/components/guest-screen-app/connect
//       declares the screen's queue "<id>-guest-screen-app" on the broker and answers the broker
//       access and the terminal configuration (session time-out, settings PIN);
//  POST /api/v1/terminals/<plugin terminal id>/components/<plugin component>/tasks[?wait=true]
//       hands the task to the plugin: "guest_screen_subscribe" subscribes the screen named in
//       the task's payload and, with wait, answers status 1 with the current context as result;
//       without wait the task is answered in progress (status 0). Other methods fail (status 2).
class TerminalBackend : public HttpRoute {
public:
    TerminalBackend(std::shared_ptr<TokenIssuer> issuer, std::shared_ptr<BrokerChannel> broker,
                    BrokerAddress screenBroker, std::shared_ptr<PluginState> plugin);

    std::optional<SimulatorReply> handle(const SimulatorRequest &request) override;

    // How long subscribe answers are held back (a late answer); none unless set.
    void setSubscribeAnswerDelay(std::function<std::chrono::milliseconds()> delay) { m_subscribeAnswerDelay = std::move(delay); }

    // Connect calls answered so far, per screen terminal id.
    const QMap<QString, int> &connects() const { return m_connects; }

private:
    SimulatorReply connect(const QString &terminalId, const QString &componentKey, const SimulatorRequest &request);
    SimulatorReply task(const QString &terminalId, const QString &componentName, const SimulatorRequest &request);

    std::shared_ptr<TokenIssuer> m_issuer;
    std::shared_ptr<BrokerChannel> m_broker;
    BrokerAddress m_screenBroker;
    std::shared_ptr<PluginState> m_plugin;
    QMap<QString, int> m_connects;
    int m_connectionNumber = 0;
    std::function<std::chrono::milliseconds()> m_subscribeAnswerDelay;
};
