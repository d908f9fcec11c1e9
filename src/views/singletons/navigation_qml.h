#pragma once

#include "support/tools/navigator_route.h"
#include "support/tools/tools_navigator.h"
#include "support/tools/tools_progress_indicator.h"
#include "support/ui/flushbar_overlay.h"

#include <QObject>
#include <QQmlEngine>

// The application navigator as the QML singleton "Navigator" (the registry's instance).
struct NavigatorQml {
    Q_GADGET
    QML_FOREIGN(ToolsNavigator)
    QML_NAMED_ELEMENT(Navigator)
    QML_SINGLETON

public:
    static ToolsNavigator *create(QQmlEngine *, QJSEngine *);
};

// A route of the navigator, for its enums in QML (NavigatorRoute.Dialog, ...).
struct NavigatorRouteQml {
    Q_GADGET
    QML_FOREIGN(NavigatorRoute)
    QML_NAMED_ELEMENT(NavigatorRoute)
    QML_UNCREATABLE("routes are pushed from C++")
};

// The blocking progress overlay as the QML singleton "ProgressIndicator".
struct ProgressIndicatorQml {
    Q_GADGET
    QML_FOREIGN(ToolsProgressIndicator)
    QML_NAMED_ELEMENT(ProgressIndicator)
    QML_SINGLETON

public:
    static ToolsProgressIndicator *create(QQmlEngine *, QJSEngine *);
};

// The message bar as the QML singleton "Flushbar".
struct FlushbarQml {
    Q_GADGET
    QML_FOREIGN(FlushbarOverlay)
    QML_NAMED_ELEMENT(Flushbar)
    QML_SINGLETON

public:
    static FlushbarOverlay *create(QQmlEngine *, QJSEngine *);
};
