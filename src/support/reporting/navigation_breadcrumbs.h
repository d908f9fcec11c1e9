#pragma once

#include <QObject>
#include <QString>

class NavigatorRoute;
class ToolsNavigator;

// The error reporter's navigation observer: every page route that comes onto the navigator or
// leaves it is handed to the registered ErrorReporter as a navigation breadcrumb, from the page
// that was shown to the page shown now (by route name; "/" is the home page). Dialogs are not
// pages and leave none. Lives as long as its navigator, whose child it becomes.
class NavigationBreadcrumbs : public QObject {
    Q_OBJECT

public:
    static constexpr const char *homeName = "/";

    explicit NavigationBreadcrumbs(ToolsNavigator *navigator);

private:
    void onPushed(NavigatorRoute *route);
    // The name of the topmost page route, leaving out `except`; the home page's without one.
    QString topPageName(const NavigatorRoute *except) const;

    ToolsNavigator *m_navigator;
};
