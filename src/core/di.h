#pragma once

#include "core/program_services.h"

#include <QCoro/QCoroTask>

#include <functional>

class ServiceRegistry;

namespace di {
// The registration of the views, the layer above the app core, which only the host that links
// them knows: `[](ServiceRegistry &r) { registerViews(r, ViewEdges{}); }`
// (views/view_registration.h).
using ViewsRegistration = std::function<void(ServiceRegistry &)>;

// Which program the wiring builds.
enum class Wiring {
    // The guest screen: the keychain, the alert dialogs, the Sentry client, the logger rebuild,
    // the log shipped to the remote log store.
    program,
    // The design previews: the same, but reaching nothing outside: the home screen's link check
    // finds the link up offline, and there is no remote log sender.
    previews,
};

// The program's wiring: the registration of each layer (support library, white-label core, app
// core, views), in that order, with the program's edges. Start-up and the previews call it.
QCoro::Task<> setupDI(ViewsRegistration registerViews, Wiring wiring = Wiring::program);

// The services start-up and the previews drive, from the registry (after setupDI).
ProgramServices programServices();

} // namespace di
