#pragma once

#include <QCoro/QCoroTask>

namespace di {
// The program's wiring: the registration of each layer (support library, white-label core, app
// core), in that order, with the program's edges. Start-up and the previews call it.
QCoro::Task<> setupDI();
} // namespace di
