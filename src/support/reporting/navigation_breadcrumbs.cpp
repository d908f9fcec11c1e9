/*
 * Follows the navigator's page routes: a push leaves a breadcrumb from the page below to the new
 * one, and its removal leaves one back to the page then on top.
 */
#include "support/reporting/navigation_breadcrumbs.h"

#include "support/di/service_registry.h"
#include "support/reporting/error_reporter.h"
#include "support/tools/navigator_route.h"
#include "support/tools/tools_navigator.h"

namespace {

void leave(const QString &from, const QString &to)
{
    if (di::isRegistered<ErrorReporter>()) {
        di::get<ErrorReporter>()->addNavigationBreadcrumb(NavigationBreadcrumb{from, to});
    }
}

} // namespace

NavigationBreadcrumbs::NavigationBreadcrumbs(ToolsNavigator *navigator) : QObject(navigator), m_navigator(navigator)
{
    connect(navigator, &ToolsNavigator::routePushed, this, &NavigationBreadcrumbs::onPushed);
}

void NavigationBreadcrumbs::onPushed(NavigatorRoute *route)
{
    if (route->kind() != NavigatorRoute::Kind::Page) {
        return;
    }
    // The new route may be in the navigator's list already; if it were not left out, the
    // breadcrumb could lead from the page to itself.
    leave(topPageName(route), route->name());
    // Copied for the handler below, which then does not need the route while it is being removed.
    const QString name = route->name();
    connect(route, &NavigatorRoute::removed, this, [this, name] { leave(name, topPageName(nullptr)); });
}

QString NavigationBreadcrumbs::topPageName(const NavigatorRoute *except) const
{
    const QList<NavigatorRoute *> routes = m_navigator->routes();
    for (auto it = routes.crbegin(); it != routes.crend(); ++it) {
        if (*it && *it != except && (*it)->kind() == NavigatorRoute::Kind::Page) {
            return (*it)->name();
        }
    }
    return QString::fromLatin1(homeName);
}
