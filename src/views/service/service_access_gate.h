#pragma once

#include "core/services/settings_access.h"

#include <QCoro/QCoroTask>

struct ViewServices;

// The one door to the service screens (connect and status dialogs, the debug page and what it
// opens, the data overlay's screens): the access that the terminal configuration and the
// product settings give (`SettingsAccess`), and the PIN dialog when a PIN is asked for. Every
// gesture a guest can reach goes through `unlock(services)` before it shows a service screen.
namespace ServiceAccessGate {

// The access as of now, from the connected terminal's configuration and the default PIN.
SettingsAccess currentAccess(const ViewServices &services);

// True when a service screen may open now: no PIN is needed, or the right PIN was typed.
// False when the screens are closed, the PIN dialog was closed without the PIN, or a PIN
// dialog is already open.
QCoro::Task<bool> unlock(ViewServices services);

} // namespace ServiceAccessGate
