#pragma once

#include <QCoro/QCoroTask>

#include <functional>

class ServiceRegistry;

namespace di {
// The registration of the views, the layer above the app core, which only the host that links
// them knows: `[](ServiceRegistry &r) { registerViews(r, ViewEdges{}); }`
// (app/viewmodels/view_registration.h).
using ViewsRegistration = std::function<void(ServiceRegistry &)>;

// The program's wiring: the registration of each layer (support library, white-label core, app
// core, views), in that order, with the program's edges. Start-up and the previews call it.
QCoro::Task<> setupDI(ViewsRegistration registerViews);
} // namespace di
