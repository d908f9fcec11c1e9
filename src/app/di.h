#pragma once

#include <QCoro/QCoroTask>

namespace di {
// All registrations of the application, in order (support library first).
QCoro::Task<> setupDI();
} // namespace di
