#pragma once

#include "support/tools/navigator_route.h"

#include <QAbstractListModel>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>

// The application's navigator: the routes above the home page, bottom to top, as a list model
// that the root view draws (one view per route, later ones above earlier ones). Code pushes a
// route and awaits its result; the route's view or its view model closes it.
//
// The navigator has a context only while its view is attached (the root view attaches itself
// when it is created); alerts and dialogs of code without a view of its own check this and show
// nothing without one.
class ToolsNavigator : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int depth READ depth NOTIFY depthChanged)
    Q_PROPERTY(bool hasContext READ hasContext NOTIFY hasContextChanged)

public:
    enum Role { RouteRole = Qt::UserRole + 1, NameRole, KindRole, SourceRole };

    explicit ToolsNavigator(QObject *parent = nullptr);
    ~ToolsNavigator() override;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Puts `route` on top (the navigator takes ownership) and completes with the value it was
    // closed with: an invalid QVariant when it closed without one.
    QCoro::Task<QVariant> push(NavigatorRoute *route);
    // The screen in a FadeRoute named after it; see push.
    QCoro::Task<QVariant> push(const QUrl &screen, const QString &screenName, QObject *viewModel = nullptr);
    // The same with the sliding page transition.
    QCoro::Task<QVariant> pushSliding(const QUrl &screen, const QString &screenName, QObject *viewModel = nullptr);

    // Closes the top route with `result`, only when there is one above the home page.
    Q_INVOKABLE void pop(const QVariant &result = QVariant());
    // Closes `route` with `result`, wherever it stands; nothing when it is not here (any more).
    Q_INVOKABLE void close(NavigatorRoute *route, const QVariant &result = QVariant());
    // Closes routes from the top while there is one above the home page.
    Q_INVOKABLE void clearBackStack();
    bool canPop() const { return !m_routes.isEmpty(); }

    int depth() const { return int(m_routes.size()); }
    NavigatorRoute *top() const { return m_routes.isEmpty() ? nullptr : m_routes.last().data(); }
    QList<NavigatorRoute *> routes() const;
    // The routes named `name`, bottom to top.
    QList<NavigatorRoute *> routesNamed(const QString &name) const;

    bool hasContext() const { return m_attachedViews > 0; }
    // The root view calls these when it is created and destroyed.
    Q_INVOKABLE void attachView();
    Q_INVOKABLE void detachView();

signals:
    void depthChanged();
    void hasContextChanged();
    void routePushed(NavigatorRoute *route);

private:
    void removeAt(int row, const QVariant &result);

    QList<QPointer<NavigatorRoute>> m_routes;
    int m_attachedViews = 0;
};
