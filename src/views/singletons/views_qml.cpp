/*
 * Keeps the view services and finds them again from any QML-made object, by way of its engine's
 * Views singleton.
 */
#include "views/singletons/views_qml.h"

#include "support/di/service_registry.h"

#include <stdexcept>

ViewsQml::ViewsQml(ViewServices services, QObject *parent) : QObject(parent), m_services(std::move(services)) {}

ViewsQml *ViewsQml::create(QQmlEngine *, QJSEngine *)
{
    ViewsQml *views = di::get<ViewsQml>().get();
    QJSEngine::setObjectOwnership(views, QJSEngine::CppOwnership);
    return views;
}

const ViewServices &ViewsQml::of(const QObject *object)
{
    QQmlEngine *engine = qmlEngine(object);
    if (!engine) {
        throw std::logic_error(std::string("no QML engine made this ") + object->metaObject()->className()
                               + ": pass it the views' services");
    }
    // Looked up once per process, so the type must be registered before the first call: a failed
    // lookup would be kept too.
    static const int typeId = qmlTypeId("GuestScreen", 1, 0, "Views");
    return engine->singletonInstance<ViewsQml *>(typeId)->services();
}
