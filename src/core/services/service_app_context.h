#pragma once

#include "core/models/app_context/app_context.h"

#include <QList>
#include <QObject>
#include <QStringList>

#include <memory>
#include <optional>

class ToolsEventBus;

// Holds the display context currently shown and the image addresses that failed to load during
// this run. A lazy singleton of the service registry; it never fails.
//
// Every change is announced once, by `contextChanged`; the views connect to it. The same change
// is posted as EventAppContextChanged on `eventBus` (when one is given) for the code that listens
// on the bus: the alerts and the context screenshots.
class ServiceAppContext : public QObject {
    Q_OBJECT

public:
    explicit ServiceAppContext(std::shared_ptr<ToolsEventBus> eventBus = nullptr, QObject *parent = nullptr);

    // Stores the context, then announces the change.
    void setContext(AppContext context);
    // Drops the stored context. When one was held, announces the change so that the screen stops
    // showing the previous order.
    void clear();

    // Nothing until the first context arrives.
    const std::optional<AppContext> &appContext() const { return m_appContext; }

    // Image addresses that failed to load, in the order they failed; only grows.
    const QStringList &failedImageUrls() const { return m_failedImageUrls; }
    // Adds `url` unless it is already listed or empty; whether it was added. Announces nothing:
    // the caller calls `notifyChanged` when the screen must drop the image.
    bool addFailedImageUrl(const QString &url);
    // Announces a change of what the getters below return.
    void notifyChanged();

    // The context's greeting images without the failed ones, in their order.
    QStringList getGreetingPromoImages() const;
    // The order's promotions without those whose image failed, in their order.
    QList<Promotion> getPromotions() const;

signals:
    // After every stored, cleared or announced change; the new state is already readable.
    void contextChanged();

private:
    std::shared_ptr<ToolsEventBus> m_eventBus;
    std::optional<AppContext> m_appContext;
    QStringList m_failedImageUrls;
};
