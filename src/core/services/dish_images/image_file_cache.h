#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>
#include <stdexcept>

// One image file as the image views get it: its bytes, and whether they came from the cache
// without a download.
struct ImageFile {
    QByteArray bytes;
    bool fromCache = false;
};

using ImageRequestHeaders = QList<QPair<QByteArray, QByteArray>>;

// A failed image download or read; the text names the address and the cause.
class ImageFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where network images come from: the application's shared image cache. The dish image service
// fetches through this one seam, so tests and the cache itself can stand behind it.
class ImageFileCache {
public:
    virtual ~ImageFileCache() = default;

    // The cached file of `key` (the image address), or nothing.
    virtual QCoro::Task<std::optional<QByteArray>> getFileFromCache(QString key) = 0;
    // Downloads `url` with `headers` and stores it in the cache; throws ImageFileError.
    virtual QCoro::Task<QByteArray> downloadFile(QString url, ImageRequestHeaders headers) = 0;
};
