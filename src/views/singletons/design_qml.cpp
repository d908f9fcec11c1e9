#include "views/singletons/design_qml.h"

#include "support/di/service_registry.h"

ServiceQuorelDesign *DesignQml::create(QQmlEngine *engine, QJSEngine *)
{
    ServiceQuorelDesign *design = di::get<ServiceQuorelDesign>().get();
    QJSEngine::setObjectOwnership(design, QJSEngine::CppOwnership);
    // The instance lives in the registry; the engine only borrows it.
    Q_UNUSED(engine);
    return design;
}
