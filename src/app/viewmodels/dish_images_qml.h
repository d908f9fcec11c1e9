#pragma once

#include "app/services/service_dish_images.h"

#include <QObject>
#include <QQmlEngine>

// The dish image service as the QML singleton "DishImages" (the registry's instance), which
// each DishImage fetches through.
struct DishImagesQml {
    Q_GADGET
    QML_FOREIGN(ServiceDishImages)
    QML_NAMED_ELEMENT(DishImages)
    QML_SINGLETON

public:
    static ServiceDishImages *create(QQmlEngine *, QJSEngine *);
};
