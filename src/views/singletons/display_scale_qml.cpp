#include "views/singletons/display_scale_qml.h"

#include "support/di/service_registry.h"

ServiceDisplayScale *DisplayScaleQml::create(QQmlEngine *, QJSEngine *)
{
    ServiceDisplayScale *scale = di::get<ServiceDisplayScale>().get();
    // The instance lives in the registry; the engine only borrows it.
    QJSEngine::setObjectOwnership(scale, QJSEngine::CppOwnership);
    return scale;
}
