#pragma once

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkDiskCache;
class QNetworkReply;

// One network image as the cache hands it out: decoded, or the reason it is not.
struct CachedImage {
    QUrl url;
    QImage image;
    // The file's bytes as they came from the disk cache or the network.
    QByteArray bytes;
    // Whether the bytes came from the disk cache rather than the network.
    bool fromCache = false;
    // Empty on success.
    QString error;

    bool isValid() const { return error.isEmpty() && !image.isNull(); }
};

// The disk cache of every network image of the program, kept in one folder of the data
// directory and bounded in size: as each new file is stored, the oldest files go while the files
// stored before it pass the bound (QNetworkDiskCache's rule).
// Files are kept across restarts and served from disk without asking the server again, whatever
// caching headers the server sent.
//
// Lives on the UI thread and drives the network from there without blocking; a download's body
// is taken in pieces, so that no single pass of the event loop copies a whole picture. Cached
// files are read, and images decoded, on the image pool (ImageDecodingPool). A cached file that
// does not decode is dropped and fetched again from the network once; a file from the network
// that does not decode is dropped and reported as an error. Requests for an address already in
// flight share that fetch.
//
// `setDefault` makes one instance the cache of the images that the views show (through the
// "image://cache/" provider, see CachedImageProvider).
class BaseCacheManager : public QObject {
    Q_OBJECT

public:
    using RawHeaders = QList<QPair<QByteArray, QByteArray>>;

    // 100 MiB.
    static constexpr qint64 defaultMaximumSize = 100LL * 1024 * 1024;

    explicit BaseCacheManager(const QString &directory, qint64 maximumSize = defaultMaximumSize,
                              QObject *parent = nullptr);
    ~BaseCacheManager() override;

    QString directory() const;
    qint64 maximumSize() const;
    // Bytes the cached files take on disk now.
    qint64 cacheSize() const;

    // The image at `url`, from the disk cache or else downloaded (with `headers`) and cached.
    // The future finishes on the UI thread's event loop; it never fails, errors are in the result.
    QFuture<CachedImage> getImage(const QUrl &url, const RawHeaders &headers = {});
    // Starts `getImage` and drops the result: later requests find the file on disk.
    void preCache(const QUrl &url);

    // The cached file of `url` without touching the network, or an empty array.
    QByteArray getFileFromCache(const QUrl &url) const;
    bool isCached(const QUrl &url) const;
    // Drops the cached file of `url`.
    void removeFile(const QUrl &url);

    // The instance that the views' network images go through; none until start-up sets it.
    static std::shared_ptr<BaseCacheManager> defaultManager();
    static void setDefault(std::shared_ptr<BaseCacheManager> manager);

    // The folder of the program's image cache in the data directory.
    static QString defaultDirectory();

private:
    struct Fetch;
    // Reads the file from disk on the image pool, if allowed and there is one; else downloads.
    void start(const std::shared_ptr<Fetch> &fetch, bool allowCache);
    void download(const std::shared_ptr<Fetch> &fetch);
    // Queues one pass of `take`, unless one is queued already.
    void postTake(const std::shared_ptr<Fetch> &fetch, const QPointer<QNetworkReply> &reply);
    // Takes the next piece of the reply's body; once the reply has ended and all is taken, goes
    // on to decoding, or finishes with the reply's error.
    void take(const std::shared_ptr<Fetch> &fetch, QNetworkReply &reply);
    // Decodes on the image pool, then goes on with `decoded` on this thread.
    void decode(const std::shared_ptr<Fetch> &fetch, CachedImage result);
    void decoded(const std::shared_ptr<Fetch> &fetch, CachedImage result);
    void finish(const std::shared_ptr<Fetch> &fetch, CachedImage result);

    QNetworkAccessManager m_network;
    QNetworkDiskCache *m_diskCache;
    QHash<QUrl, std::shared_ptr<Fetch>> m_inFlight;
};
