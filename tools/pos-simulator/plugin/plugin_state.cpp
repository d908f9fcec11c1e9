/*
 * Moves its arguments into the state and reads the time-out from the current configuration at each
 * call, so a replaced configuration counts at once.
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
