#pragma once

#include "core/services/dish_images/image_file_cache.h"

#include <memory>

class BaseCacheManager;

// Image files through the program's shared disk cache of network images.
class SharedImageFileCache : public ImageFileCache {
public:
    explicit SharedImageFileCache(std::shared_ptr<BaseCacheManager> manager);

    QCoro::Task<std::optional<QByteArray>> getFileFromCache(QString key) override;
    // Fails as well when the file is no image: the cache does not keep such files.
    QCoro::Task<QByteArray> downloadFile(QString url, ImageRequestHeaders headers) override;

private:
    std::shared_ptr<BaseCacheManager> m_manager;
};
