#pragma once

#include "support/tools/navigator_route.h"

#include <QString>
#include <QUrl>

// A page route whose page, `screen`, fades in as the route comes in. The route takes over
// `viewModel`.
class FadeRoute {
public:
    static NavigatorRoute *create(const QUrl &screen, const QString &name, QObject *viewModel = nullptr);
};
