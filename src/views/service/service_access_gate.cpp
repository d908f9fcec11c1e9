/*
 * Decides whether the service dialogs may open. currentAccess() weighs the terminal's PIN against
 * the configured default, and unlock() acts on the answer by refusing, asking or letting through.
 * The PIN dialog calls currentAccess() itself, so no PIN is passed to it.
 */
#include "views/service/service_access_gate.h"

#include "core/services/service_terminals.h"
#include "views/service/dialog_settings_pin_state.h"
#include "configs/config.h"
#include "views/view_services.h"
#include "support/logger/logger_extension.h"
#include "support/tools/tools_navigator.h"

namespace ServiceAccessGate {

SettingsAccess currentAccess(const ViewServices &services)
{
    const auto &connected = services.terminals()->connectData();
    // Without a connection or its config data there is no terminal PIN, and the decision rests on
    // the default.
    const std::optional<QString> terminalPin =
        (connected && connected->config.data) ? connected->config.data->settingsPin : std::nullopt;
    return SettingsAccess::decide(terminalPin, services.config()->defaultSettingsPin());
}

QCoro::Task<bool> unlock(ViewServices services)
{
    // One PIN dialog at a time (the bug icon lies over the dialogs too).
    if (!services.navigator()->routesNamed(QString::fromLatin1(DialogSettingsPinState::routeName)).isEmpty()) {
        co_return false;
    }
    const SettingsAccess access = currentAccess(services);
    if (access.terminalPinIgnored) {
        logE(QStringLiteral("settings_pin терминала не из четырёх цифр: не принят, действует default_settings_pin"));
    }
    switch (access.kind) {
    case SettingsAccess::Kind::Closed: {
        // Static, so the notice is logged once per run however often access is tried.
        static bool logged = false;
        if (!logged) {
            logged = true;
            logI(QStringLiteral("Пинкод настроек не задан (default_settings_pin): сервисные диалоги закрыты"));
        }
        co_return false;
    }
    case SettingsAccess::Kind::AskPin: {
        auto asking = DialogSettingsPinState::show(services);
        const bool right = co_await asking;
        co_return right;
    }
    case SettingsAccess::Kind::Open:
        co_return true;
    }
    // Each case above returns; a kind outside them is refused.
    co_return false;
}

} // namespace ServiceAccessGate
