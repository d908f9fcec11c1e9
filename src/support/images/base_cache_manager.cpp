#include "support/images/base_cache_manager.h"

#include "support/app/app_paths.h"
#include "support/logger/logger_extension.h"

#include <QBuffer>
#include <QImageReader>
#include <QMutex>
#include <QMutexLocker>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPromise>
#include <QtConcurrent>

#include <memory>
#include <vector>

namespace {

// HTTP requests of the program give up after 30 seconds.
constexpr int imageTransferTimeoutMs = 30000;

QMutex g_defaultCacheMutex;
std::shared_ptr<BaseCacheManager> g_defaultCache;

// Decodes on the thread pool; a null image when the bytes are no image.
QImage decodeImage(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace

// One download and decoding, and everyone waiting for it. Each caller has a promise of its own,
// so that each future can take its own continuation.
struct BaseCacheManager::Fetch {
    QUrl url;
    RawHeaders headers;
    std::vector<std::unique_ptr<QPromise<CachedImage>>> waiting;

    QFuture<CachedImage> join()
    {
        auto promise = std::make_unique<QPromise<CachedImage>>();
        promise->start();
        QFuture<CachedImage> future = promise->future();
        waiting.push_back(std::move(promise));
        return future;
    }
};

BaseCacheManager::BaseCacheManager(const QString &directory, qint64 maximumSize, QObject *parent)
    : QObject(parent), m_diskCache(new QNetworkDiskCache(this))
{
    m_diskCache->setCacheDirectory(directory);
    m_diskCache->setMaximumCacheSize(maximumSize);
    // The access manager takes the cache over (it becomes the cache's parent).
    m_network.setCache(m_diskCache);
    m_network.setTransferTimeout(imageTransferTimeoutMs);
}

// Requests still in flight end with the access manager; their futures finish cancelled.
BaseCacheManager::~BaseCacheManager() = default;

QString BaseCacheManager::directory() const
{
    return m_diskCache->cacheDirectory();
}

qint64 BaseCacheManager::maximumSize() const
{
    return m_diskCache->maximumCacheSize();
}

qint64 BaseCacheManager::cacheSize() const
{
    return m_diskCache->cacheSize();
}

QString BaseCacheManager::defaultDirectory()
{
    return AppPaths::cacheDir() + QStringLiteral("/images");
}

std::shared_ptr<BaseCacheManager> BaseCacheManager::defaultManager()
{
    QMutexLocker lock(&g_defaultCacheMutex);
    return g_defaultCache;
}

void BaseCacheManager::setDefault(std::shared_ptr<BaseCacheManager> manager)
{
    QMutexLocker lock(&g_defaultCacheMutex);
    g_defaultCache = std::move(manager);
}

QFuture<CachedImage> BaseCacheManager::getImage(const QUrl &url, const RawHeaders &headers)
{
    if (const auto pending = m_inFlight.constFind(url); pending != m_inFlight.constEnd()) {
        return (*pending)->join();
    }
    auto fetch = std::make_shared<Fetch>();
    fetch->url = url;
    fetch->headers = headers;
    QFuture<CachedImage> future = fetch->join();
    if (!url.isValid() || url.isRelative()) {
        finish(fetch, CachedImage{url, {}, {}, false, QStringLiteral("not a network address")});
        return future;
    }
    m_inFlight.insert(url, fetch);
    start(fetch, /*allowCache*/ true);
    return future;
}

void BaseCacheManager::preCache(const QUrl &url)
{
    getImage(url);
}

QByteArray BaseCacheManager::getFileFromCache(const QUrl &url) const
{
    std::unique_ptr<QIODevice> file(m_diskCache->data(url));
    return file ? file->readAll() : QByteArray();
}

bool BaseCacheManager::isCached(const QUrl &url) const
{
    return m_diskCache->metaData(url).isValid();
}

void BaseCacheManager::removeFile(const QUrl &url)
{
    m_diskCache->remove(url);
}

void BaseCacheManager::start(const std::shared_ptr<Fetch> &fetch, bool allowCache)
{
    // A file on disk is used as it is, whatever its age: image addresses name fixed content,
    // and many image hosts send no caching headers at all.
    if (allowCache) {
        if (std::unique_ptr<QIODevice> cached(m_diskCache->data(fetch->url)); cached) {
            CachedImage result;
            result.url = fetch->url;
            result.fromCache = true;
            result.bytes = cached->readAll();
            decode(fetch, std::move(result));
            return;
        }
    }
    QNetworkRequest request(fetch->url);
    for (const auto &[name, value] : fetch->headers) {
        request.setRawHeader(name, value);
    }
    // The answer replaces whatever the cache held for the address.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply *reply = m_network.get(request);
    connect(reply, &QNetworkReply::finished, this, [this, fetch, reply] {
        reply->deleteLater();
        CachedImage result;
        result.url = fetch->url;
        if (reply->error() != QNetworkReply::NoError) {
            result.error = reply->errorString();
            finish(fetch, std::move(result));
            return;
        }
        result.bytes = reply->readAll();
        decode(fetch, std::move(result));
    });
}

void BaseCacheManager::decode(const std::shared_ptr<Fetch> &fetch, CachedImage result)
{
    const QByteArray bytes = result.bytes;
    QtConcurrent::run(decodeImage, bytes).then(this, [this, fetch, result](QImage image) mutable {
        result.image = std::move(image);
        decoded(fetch, std::move(result));
    });
}

void BaseCacheManager::decoded(const std::shared_ptr<Fetch> &fetch, CachedImage result)
{
    if (!result.image.isNull()) {
        finish(fetch, std::move(result));
        return;
    }
    // A file that is no image is never kept.
    m_diskCache->remove(fetch->url);
    if (result.fromCache) {
        logW(QStringLiteral("Cached image is corrupt, fetched again url[%1]").arg(fetch->url.toString()));
        start(fetch, /*allowCache*/ false);
        return;
    }
    result.error = QStringLiteral("the file is not an image");
    finish(fetch, std::move(result));
}

void BaseCacheManager::finish(const std::shared_ptr<Fetch> &fetch, CachedImage result)
{
    if (m_inFlight.value(fetch->url) == fetch) {
        m_inFlight.remove(fetch->url);
    }
    for (const auto &promise : fetch->waiting) {
        promise->addResult(result);
        promise->finish();
    }
    fetch->waiting.clear();
}
