/*
 * Adapts BaseCacheManager to the ImageFileCache interface, turning its empty byte array into
 * "nothing" and its error text into an ImageFileError.
 */
#include "core/services/dish_images/shared_image_file_cache.h"

#include "support/images/base_cache_manager.h"

#include <QCoroFuture>

SharedImageFileCache::SharedImageFileCache(std::shared_ptr<BaseCacheManager> manager) : m_manager(std::move(manager)) {}

QCoro::Task<std::optional<QByteArray>> SharedImageFileCache::getFileFromCache(QString key)
{
    QByteArray bytes = m_manager->getFileFromCache(QUrl(key));
    // Empty bytes mean a miss, so a zero-length file counts as not cached.
    if (bytes.isEmpty()) {
        co_return std::nullopt;
    }
    co_return bytes;
}

QCoro::Task<QByteArray> SharedImageFileCache::downloadFile(QString url, ImageRequestHeaders headers)
{
    // This copy keeps the manager alive while the download is awaited.
    auto manager = m_manager;
    const CachedImage image = co_await manager->getImage(QUrl(url), headers);
    if (!image.error.isEmpty()) {
        throw ImageFileError(QStringLiteral("%1: %2").arg(url, image.error).toStdString());
    }
    co_return image.bytes;
}
