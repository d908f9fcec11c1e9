#pragma once

#include "core/models/app_context/app_context.h"
#include "core/models/connect/terminal_config_data.h"
#include "plugin/screen_subscriptions.h"

#include <QString>
#include <QStringList>

// What the simulated POS plugin knows: its own terminal and component, the display context it
// last sent, the terminal configuration, and the guest screens subscribed to it. Shared by the
// terminal backend (connect, subscribe) and the scenario player.
class PluginState {
public:
    PluginState(QString terminalId, QString componentName, AppContext context, TerminalConfigData config);

    // The POS terminal the plugin runs on, and the plugin's component name.
    const QString &terminalId() const { return m_terminalId; }
    // More POS terminals the plugin runs on (a restaurant chain's), each with a screen of its own.
    void addTerminal(const QString &terminalId) { m_moreTerminalIds.append(terminalId); }
    bool servesTerminal(const QString &terminalId) const
    {
        return terminalId == m_terminalId || m_moreTerminalIds.contains(terminalId);
    }
    const QString &componentName() const { return m_componentName; }

    // The context on the POS now: the subscribe task answers with it.
    const AppContext &context() const { return m_context; }
    // The same, as the plugin on `terminalId` sends it (the context names its POS terminal).
    AppContext contextAt(const QString &terminalId) const;
    void setContext(AppContext context) { m_context = std::move(context); }

    // Terminal configuration handed out with connect and changed by configuration updates.
    const TerminalConfigData &config() const { return m_config; }
    void setConfig(TerminalConfigData config) { m_config = std::move(config); }
    // The session time-out of the current configuration (240 minutes when it names none).
    std::chrono::minutes sessionTimeout() const;

    ScreenSubscriptions &subscriptions() { return m_subscriptions; }
    const ScreenSubscriptions &subscriptions() const { return m_subscriptions; }

private:
    QString m_terminalId;
    QStringList m_moreTerminalIds;
    QString m_componentName;
    AppContext m_context;
    TerminalConfigData m_config;
    ScreenSubscriptions m_subscriptions;
};
