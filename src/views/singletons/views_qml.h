#pragma once

#include "views/view_services.h"

#include <QObject>
#include <QQmlEngine>

// The views' services as the QML singleton "Views" (the registry's instance, registered by
// registerViews): the engine that makes a view model or item hands it these (`of`, called from
// their classBegin), before QML sets any of its properties. QML itself reads nothing from it.
class ViewsQml : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Views)
    QML_SINGLETON

public:
    explicit ViewsQml(ViewServices services, QObject *parent = nullptr);
    // The registry's instance, which the engine borrows.
    static ViewsQml *create(QQmlEngine *, QJSEngine *);

    const ViewServices &services() const { return m_services; }

    // The services of the engine that made `object`; std::logic_error for an object that no
    // engine made (C++ passes the services to the constructor instead).
    static const ViewServices &of(const QObject *object);

private:
    ViewServices m_services;
};
