/*
 * Supplies three QML singletons through one helper, which fetches the registry's instance and
 * marks it as C++-owned before the engine receives it, so that the engine never deletes what the
 * registry holds.
 */
#include "views/singletons/navigation_qml.h"

#include "support/di/service_registry.h"

namespace {

// Registry instances are only borrowed by the engine.
template <class T>
T *borrowed()
{
    T *object = di::get<T>().get();
    QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
}

} // namespace

ToolsNavigator *NavigatorQml::create(QQmlEngine *, QJSEngine *)
{
    return borrowed<ToolsNavigator>();
}

ToolsProgressIndicator *ProgressIndicatorQml::create(QQmlEngine *, QJSEngine *)
{
    return borrowed<ToolsProgressIndicator>();
}

FlushbarOverlay *FlushbarQml::create(QQmlEngine *, QJSEngine *)
{
    return borrowed<FlushbarOverlay>();
}
