/*
 * Holds the plugin's current context and configuration and adapts the context to the terminal it
 * is sent for.
 */
#include "plugin/plugin_state.h"

PluginState::PluginState(QString terminalId, QString componentName, AppContext context, TerminalConfigData config)
    : m_terminalId(std::move(terminalId)),
      m_componentName(std::move(componentName)),
      m_context(std::move(context)),
      m_config(std::move(config))
{
}

std::chrono::minutes PluginState::sessionTimeout() const
{
    return std::chrono::minutes(m_config.sessionTimeoutMinutes.value_or(240));
}

AppContext PluginState::contextAt(const QString &terminalId) const
{
    AppContext context = m_context;
    // Only a context naming the plugin's first terminal is readdressed; one that names another
    // terminal keeps it, and an empty id changes nothing.
    if (!terminalId.isEmpty() && terminalId != m_terminalId && context.terminalId == m_terminalId) {
        context.terminalId = terminalId;
    }
    return context;
}
