#pragma once

#include <QObject>
#include <QString>

#include <memory>

class ErrorReporter;
class NavigatorRoute;
class ToolsNavigator;

// The error reporter's navigation observer: every page route that comes onto the navigator or
// leaves it is handed to the error reporter as a navigation breadcrumb, from the page
// that was shown to the page shown now (by route name; "/" is the home page). Dialogs are not
// pages and leave none. Lives as long as its navigator, whose child it becomes.
class NavigationBreadcrumbs : public QObject {
    Q_OBJECT

public:
    static constexpr const char *homeName = "/";

    NavigationBreadcrumbs(ToolsNavigator *navigator, std::shared_ptr<ErrorReporter> reporter);

private:
    void onPushed(NavigatorRoute *route);
    // The name of the topmost page route, leaving out `except`; the home page's without one.
    QString topPageName(const NavigatorRoute *except) const;

    void leave(const QString &from, const QString &to) const;

    ToolsNavigator *m_navigator;
    std::shared_ptr<ErrorReporter> m_reporter;
};
