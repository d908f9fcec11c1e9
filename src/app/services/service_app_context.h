#pragma once

#include "app/models/app_context/app_context.h"

#include <QList>
#include <QStringList>

#include <optional>

// Holds the display context currently shown and the image addresses that failed to load during
// this run. A lazy singleton of the service registry; it never fails.
class ServiceAppContext {
public:
    // Stores the context, then posts EventAppContextChanged.
    void setContext(AppContext context);
    // Drops the stored context. When one was held, posts EventAppContextChanged so that the
    // screen stops showing the previous order.
    void clear();

    // Nothing until the first context arrives.
    const std::optional<AppContext> &appContext() const { return m_appContext; }

    // Image addresses that failed to load, in the order they failed; only grows.
    const QStringList &failedImageUrls() const { return m_failedImageUrls; }
    // Adds `url` unless it is already listed or empty; whether it was added. Posts nothing: the
    // caller posts EventAppContextChanged when the screen must drop the image.
    bool addFailedImageUrl(const QString &url);

    // The context's greeting images without the failed ones, in their order.
    QStringList getGreetingPromoImages() const;
    // The order's promotions without those whose image failed, in their order.
    QList<Promotion> getPromotions() const;

private:
    static void postChanged();

    std::optional<AppContext> m_appContext;
    QStringList m_failedImageUrls;
};
