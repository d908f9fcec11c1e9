#pragma once

#include "quorel/models/text_style.h"
#include "quorel/services/service_quorel_design.h"

#include <QObject>
#include <QQmlEngine>

// The design service as the QML singleton "Design" of the module GuestScreen: the registry's one
// instance, owned by the registry. Views bind to its properties (preset flags, `colors`,
// `textStyles`) and call its invokables (`color`, `colorSwitch`, `textStyle`, `textStyleSwitch`,
// `configSwitchValue`).
struct DesignQml {
    Q_GADGET
    QML_FOREIGN(ServiceQuorelDesign)
    QML_NAMED_ELEMENT(Design)
    QML_SINGLETON

public:
    static ServiceQuorelDesign *create(QQmlEngine *engine, QJSEngine *);
};

// TextStyle values as QML reads them (style.fontSize, style.font, ...).
struct TextStyleQml {
    Q_GADGET
    QML_FOREIGN(TextStyle)
    QML_VALUE_TYPE(textStyle)
};
