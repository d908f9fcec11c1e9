#include "support/reporting/navigation_breadcrumbs.h"

#include "support/reporting/error_reporter.h"
#include "support/tools/navigator_route.h"
#include "support/tools/tools_navigator.h"

NavigationBreadcrumbs::NavigationBreadcrumbs(ToolsNavigator *navigator, std::shared_ptr<ErrorReporter> reporter)
    : QObject(navigator), m_navigator(navigator), m_reporter(std::move(reporter))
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

void NavigationBreadcrumbs::leave(const QString &from, const QString &to) const
{
    if (m_reporter) {
        m_reporter->addNavigationBreadcrumb(NavigationBreadcrumb{from, to});
    }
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
