#include "app/viewmodels/dish_images_qml.h"

#include "support/di/service_registry.h"

ServiceDishImages *DishImagesQml::create(QQmlEngine *, QJSEngine *)
{
    ServiceDishImages *images = di::get<ServiceDishImages>().get();
    // The instance lives in the registry; the engine only borrows it.
    QJSEngine::setObjectOwnership(images, QJSEngine::CppOwnership);
    return images;
}
