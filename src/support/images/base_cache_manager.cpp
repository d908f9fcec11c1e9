#include "support/images/base_cache_manager.h"

#include "support/app/app_paths.h"
#include "support/images/image_decoding_pool.h"
#include "support/images/picture_decoding.h"
#include "support/logger/logger_extension.h"

#include <QMutex>
#include <QMutexLocker>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QPointer>
#include <QPromise>
#include <QtConcurrent>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

// HTTP requests of the program give up after 30 seconds.
constexpr int imageTransferTimeoutMs = 30000;

QMutex g_defaultCacheMutex;
std::shared_ptr<BaseCacheManager> g_defaultCache;

// Decodes on the image pool, turned as the file says; a null image when the bytes are no image.
QImage decodeImage(const QByteArray &bytes)
{
    return PictureDecoding::decode(bytes, true);
}

// A download's body is taken from its reply in pieces of at most this size, one per pass of
// the event loop: copying a picture of several megabytes in one go would hold the UI thread
// for longer than a frame.
constexpr qint64 bodyPieceBytes = 256 * 1024;

// A file of the disk cache, read and decoded on the image pool.
struct CachedFile {
    bool found = false;
    QByteArray bytes;
    QImage image;
};

// Reads the cached file of `url` through a cache object of its own: QNetworkDiskCache is not
// thread-safe, and reading a file needs nothing that the UI thread's object keeps in memory.
// A file that is replaced or dropped meanwhile reads as the old file or as none.
CachedFile readCachedFile(const QString &directory, const QUrl &url)
{
    QNetworkDiskCache reader;
    reader.setCacheDirectory(directory);
    const std::unique_ptr<QIODevice> device(reader.data(url));
    if (!device) {
        return {};
    }
    CachedFile file;
    file.found = true;
    file.bytes = device->readAll();
    file.image = decodeImage(file.bytes);
    return file;
}

} // namespace

// One download and decoding, and everyone waiting for it. Each caller has a promise of its own,
// so that each future can take its own continuation.
struct BaseCacheManager::Fetch {
    QUrl url;
    RawHeaders headers;
    // The body of the download in flight, as far as it has been taken from the reply.
    QByteArray body;
    // Whether a pass that takes the next piece of the body is already queued.
    bool takePosted = false;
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
    if (!allowCache) {
        download(fetch);
        return;
    }
    // A file on disk is used as it is, whatever its age: image addresses name fixed content,
    // and many image hosts send no caching headers at all.
    QtConcurrent::run(&ImageDecodingPool::instance(), readCachedFile, directory(), fetch->url).then(this, [this, fetch](CachedFile file) {
        if (!file.found) {
            download(fetch);
            return;
        }
        CachedImage result;
        result.url = fetch->url;
        result.fromCache = true;
        result.bytes = std::move(file.bytes);
        result.image = std::move(file.image);
        decoded(fetch, std::move(result));
    });
}

void BaseCacheManager::download(const std::shared_ptr<Fetch> &fetch)
{
    QNetworkRequest request(fetch->url);
    for (const auto &[name, value] : fetch->headers) {
        request.setRawHeader(name, value);
    }
    // The answer replaces whatever the cache held for the address.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QNetworkReply *reply = m_network.get(request);
    fetch->body.clear();
    fetch->takePosted = false;
    const QPointer<QNetworkReply> guarded(reply);
    connect(reply, &QNetworkReply::readyRead, this, [this, fetch, guarded] { postTake(fetch, guarded); });
    connect(reply, &QNetworkReply::finished, this, [this, fetch, guarded] { postTake(fetch, guarded); });
}

void BaseCacheManager::postTake(const std::shared_ptr<Fetch> &fetch, const QPointer<QNetworkReply> &reply)
{
    if (fetch->takePosted) {
        return;
    }
    fetch->takePosted = true;
    QMetaObject::invokeMethod(
        this,
        [this, fetch, reply] {
            fetch->takePosted = false;
            if (reply) {
                take(fetch, *reply);
            }
        },
        Qt::QueuedConnection);
}

void BaseCacheManager::take(const std::shared_ptr<Fetch> &fetch, QNetworkReply &reply)
{
    QByteArray &body = fetch->body;
    if (const qint64 available = reply.bytesAvailable(); available > 0) {
        if (body.isEmpty()) {
            // Room for the whole body, when the server says how long it is and that fits the
            // cache; its pages are touched only as the pieces land.
            const qint64 length = reply.header(QNetworkRequest::ContentLengthHeader).toLongLong();
            if (length > 0 && length <= maximumSize()) {
                body.reserve(length);
            }
        }
        const qsizetype had = body.size();
        body.resize(had + std::min(available, bodyPieceBytes));
        const qint64 read = reply.read(body.data() + had, body.size() - had);
        body.resize(had + std::max<qint64>(read, 0));
        // A reply that gives nothing although it says it has more goes on at its next signal.
        if (read > 0 && reply.bytesAvailable() > 0) {
            postTake(fetch, &reply);
            return;
        }
    }
    if (!reply.isFinished()) {
        return;
    }
    reply.deleteLater();
    CachedImage result;
    result.url = fetch->url;
    QByteArray bytes = std::exchange(body, QByteArray());
    if (reply.error() != QNetworkReply::NoError) {
        result.error = reply.errorString();
        finish(fetch, std::move(result));
        return;
    }
    result.bytes = std::move(bytes);
    decode(fetch, std::move(result));
}

void BaseCacheManager::decode(const std::shared_ptr<Fetch> &fetch, CachedImage result)
{
    const QByteArray bytes = result.bytes;
    QtConcurrent::run(&ImageDecodingPool::instance(), decodeImage, bytes).then(this, [this, fetch, result](QImage image) mutable {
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
