/*
 * Keeps the stack of routes as list model rows and ties each route to a result its pusher can
 * await. Pushing adds a row and suspends on the route's completion; closing removes the row,
 * completes the result and so lets the pusher go on. Every way of closing a route goes through
 * removeAt, except destruction of the navigator, which completes the remaining routes itself.
 * Attached views are counted separately and do not affect the stack.
 */
#include "support/tools/tools_navigator.h"

#include "support/tools/fade_route.h"

ToolsNavigator::ToolsNavigator(QObject *parent) : QAbstractListModel(parent) {}

ToolsNavigator::~ToolsNavigator()
{
    // Whoever still waits for a route gets no value.
    for (const auto &route : std::as_const(m_routes)) {
        // A route deleted elsewhere has left a null pointer here and is skipped.
        if (route) {
            route->complete(QVariant());
            delete route.data();
        }
    }
}

int ToolsNavigator::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_routes.size());
}

QVariant ToolsNavigator::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_routes.size()) {
        return {};
    }
    NavigatorRoute *route = m_routes[index.row()];
    // A deleted route keeps its row until it is removed, so the row may have nothing to show.
    if (!route) {
        return {};
    }
    switch (role) {
    case RouteRole:
        return QVariant::fromValue(static_cast<QObject *>(route));
    case NameRole:
        return route->name();
    case KindRole:
        return QVariant::fromValue(route->kind());
    case SourceRole:
        return route->source();
    default:
        return {};
    }
}

QHash<int, QByteArray> ToolsNavigator::roleNames() const
{
    return {{RouteRole, "route"}, {NameRole, "name"}, {KindRole, "kind"}, {SourceRole, "source"}};
}

QCoro::Task<QVariant> ToolsNavigator::push(NavigatorRoute *route)
{
    // A QCoro task starts at once, so the route is already on the stack when push returns, even if
    // the caller does not await it.
    route->setParent(this);
    const int row = int(m_routes.size());
    beginInsertRows(QModelIndex(), row, row);
    m_routes.append(route);
    endInsertRows();
    emit depthChanged();
    emit routePushed(route);
    // The completion outlives the route, which is deleted once it is closed.
    auto result = route->result();
    auto closed = result->future();
    co_return co_await closed;
}

QCoro::Task<QVariant> ToolsNavigator::push(const QUrl &screen, const QString &screenName, QObject *viewModel)
{
    return push(FadeRoute::create(screen, screenName, viewModel));
}

QCoro::Task<QVariant> ToolsNavigator::pushSliding(const QUrl &screen, const QString &screenName, QObject *viewModel)
{
    NavigatorRoute::Settings settings;
    settings.name = screenName;
    settings.source = screen;
    settings.transition = NavigatorRoute::Transition::Slide;
    return push(new NavigatorRoute(settings, viewModel));
}

void ToolsNavigator::pop(const QVariant &result)
{
    if (canPop()) {
        removeAt(int(m_routes.size()) - 1, result);
    }
}

void ToolsNavigator::close(NavigatorRoute *route, const QVariant &result)
{
    for (int row = 0; row < m_routes.size(); ++row) {
        if (m_routes[row] == route) {
            removeAt(row, result);
            return;
        }
    }
}

void ToolsNavigator::clearBackStack()
{
    // The stack is checked anew each time, so a route pushed while another closes is closed too.
    // Each waiter gets an invalid QVariant.
    while (canPop()) {
        pop();
    }
}

// A deleted route appears as null, which keeps list positions equal to model rows; routesNamed
// skips such entries.
QList<NavigatorRoute *> ToolsNavigator::routes() const
{
    QList<NavigatorRoute *> list;
    for (const auto &route : m_routes) {
        list.append(route.data());
    }
    return list;
}

QList<NavigatorRoute *> ToolsNavigator::routesNamed(const QString &name) const
{
    QList<NavigatorRoute *> list;
    for (const auto &route : m_routes) {
        if (route && route->name() == name) {
            list.append(route.data());
        }
    }
    return list;
}

void ToolsNavigator::attachView()
{
    // Only the change between none and one is signalled. If a new view attaches before the old one
    // detaches, the count goes 1, 2, 1 and the context does not flicker.
    if (++m_attachedViews == 1) {
        emit hasContextChanged();
    }
}

void ToolsNavigator::detachView()
{
    if (m_attachedViews > 0 && --m_attachedViews == 0) {
        emit hasContextChanged();
    }
}

void ToolsNavigator::removeAt(int row, const QVariant &result)
{
    // The row goes before the result is handed over, so code that awaited the route finds the
    // stack without it. Deletion waits for the event loop, because the call may come from the
    // route's own view model.
    beginRemoveRows(QModelIndex(), row, row);
    QPointer<NavigatorRoute> route = m_routes.takeAt(row);
    endRemoveRows();
    emit depthChanged();
    if (route) {
        route->complete(result);
        emit route->removed();
        // Its view is released by now; the view model goes with the route.
        route->deleteLater();
    }
}
