#include "fake_image_host.h"
#include "support/images/base_cache_manager.h"
#include "support/images/cached_image_provider.h"
#include "test_support.h"
#include "test_main.h"

#include <QBuffer>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QNetworkDiskCache>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThreadPool>
#include <QtTest>

namespace {

CachedImage fetch(BaseCacheManager &cache, const QString &url, const BaseCacheManager::RawHeaders &headers = {})
{
    QFuture<CachedImage> future = cache.getImage(QUrl(url), headers);
    if (!QTest::qWaitFor([&] { return future.isFinished(); }, 15000) || future.resultCount() == 0) {
        return CachedImage{QUrl(url), {}, {}, false, QStringLiteral("timed out")};
    }
    return future.result();
}

// The cache files on disk (QNetworkDiskCache keeps one ".d" file per address).
QStringList cacheFiles(const QString &directory)
{
    QStringList files;
    QDirIterator it(directory, {QStringLiteral("*.d")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files.append(it.next());
    }
    return files;
}

} // namespace

// The program's disk cache of network images, against a local image server.
class TestBaseCacheManager : public QObject {
    Q_OBJECT

private slots:
    // One fetch and a second one of the same address: what the guest gets and how often the
    // server was asked.
    void fetchTwice_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("serverHits");
        QTest::addColumn<bool>("secondFromCache");
        QTest::addColumn<QSize>("size");
        const QSize small(64, 48);
        QTest::newRow("image: downloaded once, then from disk") << "image" << true << 1 << true << small;
        // Some 6 MB of PNG, taken from the reply in many pieces.
        QTest::newRow("full-screen picture: whole, then from disk") << "image" << true << 1 << true << QSize(1920, 1080);
        QTest::newRow("missing: an error each time, nothing kept") << "missing" << false << 2 << false << small;
        QTest::newRow("corrupt on the server: an error each time, nothing kept") << "corrupt" << false << 2 << false << small;
    }

    void fetchTwice()
    {
        QFETCH(QString, kind);
        QFETCH(bool, valid);
        QFETCH(int, serverHits);
        QFETCH(bool, secondFromCache);
        QFETCH(QSize, size);
        TestEnvironment env;
        FakeImageHost server;
        server.setImageSize(size);
        BaseCacheManager cache(env.dataDir() + QStringLiteral("/cache/images"));
        const QString url = kind == QStringLiteral("image") ? server.imageUrl(QStringLiteral("a"))
            : kind == QStringLiteral("missing")             ? server.missingUrl(QStringLiteral("a"))
                                                            : server.corruptUrl(QStringLiteral("a"));

        const CachedImage first = fetch(cache, url);
        QCOMPARE(first.isValid(), valid);
        QCOMPARE(first.fromCache, false);
        QCOMPARE(first.error.isEmpty(), valid);
        if (valid) {
            QCOMPARE(first.image.convertToFormat(QImage::Format_RGB32), server.image(QStringLiteral("a")));
        }
        QCOMPARE(cache.isCached(QUrl(url)), valid);

        const CachedImage second = fetch(cache, url);
        QCOMPARE(second.isValid(), valid);
        QCOMPARE(second.fromCache, secondFromCache);
        QCOMPARE(second.bytes, first.bytes);
        QCOMPARE(server.hits(url), serverHits);
    }

    // A picture comes decoded in a format that the scene graph takes without a copy: opaque
    // ones as RGB32, ones with an alpha channel premultiplied, with the same pixels. A file with
    // an alpha channel but only opaque pixels comes as opaque, which the renderer copies
    // instead of blending (on Qt's thread pool, for a full-screen picture in every frame).
    void picturesComeInTheSceneGraphsFormat_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QImage::Format>("format");
        QImage opaque(40, 30, QImage::Format_RGB32);
        opaque.fill(QColor(200, 40, 10));
        QImage translucent(40, 30, QImage::Format_ARGB32);
        translucent.fill(QColor(255, 0, 0, 128));
        QTest::newRow("opaque") << opaque << QImage::Format_RGB32;
        QTest::newRow("with an alpha channel") << translucent << QImage::Format_ARGB32_Premultiplied;
        QImage opaqueWithAlpha(40, 30, QImage::Format_ARGB32);
        opaqueWithAlpha.fill(QColor(20, 90, 200));
        QTest::newRow("with an alpha channel, every pixel opaque") << opaqueWithAlpha << QImage::Format_RGB32;
        QImage oneTranslucentPixel = opaqueWithAlpha;
        oneTranslucentPixel.setPixelColor(39, 29, QColor(0, 0, 0, 254));
        QTest::newRow("with an alpha channel, the last pixel translucent") << oneTranslucentPixel
                                                                          << QImage::Format_ARGB32_Premultiplied;
        QImage firstLineTransparent = opaqueWithAlpha;
        firstLineTransparent.setPixelColor(0, 0, Qt::transparent);
        QTest::newRow("with an alpha channel, the first pixel transparent") << firstLineTransparent
                                                                           << QImage::Format_ARGB32_Premultiplied;
    }

    void picturesComeInTheSceneGraphsFormat()
    {
        QFETCH(QImage, picture);
        QFETCH(QImage::Format, format);
        TestEnvironment env;
        FakeImageHost server;
        server.addImage(QStringLiteral("p"), picture);
        BaseCacheManager cache(env.dataDir() + QStringLiteral("/cache/images"));
        const QString url = server.imageUrl(QStringLiteral("p"));
        for (const bool fromDisk : {false, true}) {
            const CachedImage image = fetch(cache, url);
            QVERIFY(image.isValid());
            QCOMPARE(image.fromCache, fromDisk);
            QCOMPARE(image.image.format(), format);
            QCOMPARE(image.image.convertToFormat(QImage::Format_ARGB32), picture.convertToFormat(QImage::Format_ARGB32));
        }
    }

    // A file damaged on disk is dropped and fetched again, and the guest still sees the image.
    void corruptCachedFile_data()
    {
        QTest::addColumn<bool>("wholeFile");
        QTest::newRow("cache entry whose bytes are no image") << false;
        QTest::newRow("cache file overwritten with garbage") << true;
    }

    void corruptCachedFile()
    {
        QFETCH(bool, wholeFile);
        TestEnvironment env;
        FakeImageHost server;
        const QString directory = env.dataDir() + QStringLiteral("/cache/images");
        const QString url = server.imageUrl(QStringLiteral("b"));
        {
            BaseCacheManager cache(directory);
            QVERIFY(fetch(cache, url).isValid());
        }
        if (wholeFile) {
            const QStringList files = cacheFiles(directory);
            QCOMPARE(files.size(), 1);
            QFile file(files.first());
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(QByteArray("garbage").repeated(50));
        } else {
            // The entry keeps its valid header; only its content is damaged.
            QNetworkDiskCache disk;
            disk.setCacheDirectory(directory);
            QNetworkCacheMetaData meta = disk.metaData(QUrl(url));
            QVERIFY(meta.isValid());
            QIODevice *device = disk.prepare(meta);
            QVERIFY(device);
            device->write(QByteArray("\x89PNG broken").repeated(30));
            disk.insert(device);
        }

        BaseCacheManager cache(directory);
        const CachedImage image = fetch(cache, url);
        QVERIFY2(image.isValid(), qPrintable(image.error));
        QCOMPARE(image.fromCache, false);
        QCOMPARE(image.image.convertToFormat(QImage::Format_RGB32), server.image(QStringLiteral("b")));
        QCOMPARE(server.hits(url), 2);
        QVERIFY(fetch(cache, url).fromCache);
    }

    // A new cache on the same folder (the next run of the program) serves the file from disk.
    void survivesRestart()
    {
        TestEnvironment env;
        FakeImageHost server;
        const QString directory = env.dataDir() + QStringLiteral("/cache/images");
        const QString url = server.imageUrl(QStringLiteral("c"));
        {
            BaseCacheManager cache(directory);
            QVERIFY(fetch(cache, url).isValid());
        }
        BaseCacheManager cache(directory);
        const CachedImage image = fetch(cache, url);
        QVERIFY(image.isValid());
        QVERIFY(image.fromCache);
        QCOMPARE(server.hits(url), 1);
    }

    // Past the bound, the oldest files leave first. The disk cache checks the bound as it stores
    // a file, counting the files stored before it.
    void evictsOldest()
    {
        TestEnvironment env;
        FakeImageHost server;
        server.setImageSize(QSize(200, 100));
        // Room for two and a half of the pictures, which are all about the same size.
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        server.image(QStringLiteral("oldest")).save(&buffer, "PNG");
        const qint64 bound = png.size() * 5 / 2;
        BaseCacheManager cache(env.dataDir() + QStringLiteral("/cache/images"), bound);
        QStringList urls;
        for (const char *name : {"oldest", "older", "newer", "newest"}) {
            urls.append(server.imageUrl(QString::fromLatin1(name)));
            QVERIFY(fetch(cache, urls.last()).isValid());
            // Files written in different milliseconds, so that their age orders them.
            QTest::qWait(20);
        }
        QVERIFY(!cache.isCached(QUrl(urls.first())));
        QVERIFY(cache.isCached(QUrl(urls.last())));
        // At most the bound and the file stored last.
        qint64 onDisk = 0;
        qint64 largest = 0;
        for (const QString &file : cacheFiles(cache.directory())) {
            onDisk += QFileInfo(file).size();
            largest = std::max(largest, QFileInfo(file).size());
        }
        QVERIFY(onDisk <= bound + largest);
    }

    // Qt's raster engine scales large pictures on Qt's global pool while it draws a frame, and
    // waits for a free thread there: pictures are read and decoded elsewhere, so neither waits
    // for the other. Every thread of the global pool is held while an image is fetched from the
    // network and then from disk.
    void decodesWhileQtsGlobalPoolIsBusy()
    {
        TestEnvironment env;
        FakeImageHost server;
        BaseCacheManager cache(env.dataDir() + QStringLiteral("/cache/images"));
        const QString url = server.imageUrl(QStringLiteral("e"));
        QThreadPool *global = QThreadPool::globalInstance();
        const int threads = global->maxThreadCount();
        QSemaphore held;
        for (int i = 0; i < threads; ++i) {
            global->start([&held] { held.acquire(); });
        }
        const auto release = qScopeGuard([&] {
            held.release(threads);
            global->waitForDone();
        });

        const CachedImage downloaded = fetch(cache, url);
        QVERIFY2(downloaded.isValid(), qPrintable(downloaded.error));
        const CachedImage cached = fetch(cache, url);
        QVERIFY2(cached.isValid(), qPrintable(cached.error));
        QVERIFY(cached.fromCache);
    }

    // Requests carry the caller's headers; requests for an address in flight share one download.
    void headersAndSharedFetch()
    {
        TestEnvironment env;
        FakeImageHost server;
        BaseCacheManager cache(env.dataDir() + QStringLiteral("/cache/images"));
        const QString url = server.imageUrl(QStringLiteral("d"));
        auto first = cache.getImage(QUrl(url), {{"Accept", "image/png,image/jpeg"}});
        auto second = cache.getImage(QUrl(url));
        QVERIFY(QTest::qWaitFor([&] { return first.isFinished() && second.isFinished(); }, 15000));
        QVERIFY(first.result().isValid());
        QVERIFY(second.result().isValid());
        QCOMPARE(server.hits(url), 1);
        QCOMPARE(server.requests().first().header("Accept"), QByteArray("image/png,image/jpeg"));
    }

    // The views' image sources carry the address whole.
    void providerSources_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("plain") << "http://127.0.0.1:8080/a.png";
        QTest::newRow("query and fragment") << "https://cdn.example/img?id=5&size=l#x";
        QTest::newRow("cyrillic and blanks") << "https://cdn.example/акция 1.jpg";
    }

    void providerSources()
    {
        QFETCH(QString, address);
        const QUrl source = CachedImageProvider::sourceFor(address);
        QCOMPARE(source.scheme(), QStringLiteral("image"));
        QCOMPARE(source.host(), QStringLiteral("cache"));
        QCOMPARE(CachedImageProvider::addressOf(source.path().mid(1)), address);
        QVERIFY(CachedImageProvider::sourceFor(QString()).isEmpty());
    }
};

GS_TEST_GUILESS_MAIN(TestBaseCacheManager)
#include "test_base_cache_manager.moc"
