#pragma once

#include <QQuickAsyncImageProvider>
#include <QString>
#include <QUrl>

class QQmlEngine;

// The views' network images: an image source "image://cache/<address>" is loaded through the
// default BaseCacheManager, so every network image of the program shares its disk cache and is
// decoded off the UI thread. A failure reaches the QML Image as its error status.
class CachedImageProvider : public QQuickAsyncImageProvider {
public:
    static constexpr auto providerId = "cache";

    QQuickImageResponse *requestImageResponse(const QString &id, const QSize &requestedSize) override;

    // Installs the provider into `engine` under "cache" (the engine owns it).
    static void install(QQmlEngine *engine);
    // The image source that loads `address` through the cache; empty for an empty address.
    static QUrl sourceFor(const QString &address);
    // The network address behind the id of an image source made by `sourceFor`.
    static QString addressOf(const QString &id);
};
