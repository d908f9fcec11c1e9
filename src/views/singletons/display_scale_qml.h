#pragma once

#include "support/ui/service_display_scale.h"

#include <QObject>
#include <QQmlEngine>

// The display scale as the QML singleton "DisplayScale": the registry's one instance. Views
// scale lengths through the "Scale" singleton's h/w/f, which read these factors so that their
// bindings follow a change of the window.
struct DisplayScaleQml {
    Q_GADGET
    QML_FOREIGN(ServiceDisplayScale)
    QML_NAMED_ELEMENT(DisplayScale)
    QML_SINGLETON

public:
    static ServiceDisplayScale *create(QQmlEngine *engine, QJSEngine *);
};
