/*
 * Answers image requests of the QML engine with responses that are filled in later. A request
 * decodes its id to an address, queues a fetch to the thread of the default cache manager and
 * returns at once. The result comes back through a link that both the response and the pending
 * callbacks share, so either side may go first. The response stores the image or an error under
 * its own mutex and then signals that it has finished.
 */
#include "support/images/cached_image_provider.h"

#include "support/images/base_cache_manager.h"

#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QQmlEngine>
#include <QQuickImageResponse>
#include <QQuickTextureFactory>

#include <memory>

namespace {

// What the UI thread hands back to a response that may have gone meanwhile.
struct ResponseLink;

// Result fields are guarded by a mutex because they are written on the completing thread, while
// the getters may be called from another.
class CachedImageResponse : public QQuickImageResponse {
public:
    explicit CachedImageResponse(QSize requestedSize) : m_requestedSize(requestedSize) {}
    ~CachedImageResponse() override;

    QQuickTextureFactory *textureFactory() const override
    {
        QMutexLocker lock(&m_mutex);
        return QQuickTextureFactory::textureFactoryForImage(m_image);
    }
    QString errorString() const override
    {
        QMutexLocker lock(&m_mutex);
        return m_error;
    }

    void complete(const CachedImage &result)
    {
        {
            // This inner scope ends the lock before finished() is emitted. The mutex is not
            // recursive, so a directly connected slot that calls a getter would otherwise block
            // forever.
            QMutexLocker lock(&m_mutex);
            if (result.isValid()) {
                // Expanding covers the requested size instead of fitting inside it: a 400x200
                // image asked for at 100x100 becomes 200x100. A size with a zero or negative side
                // leaves the image as it is.
                m_image = m_requestedSize.isValid() && !m_requestedSize.isEmpty()
                    ? result.image.scaled(m_requestedSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation)
                    : result.image;
            } else {
                // An empty error string means success to Qt Quick, so a null image without a
                // message still gets a text.
                m_error = result.error.isEmpty() ? QStringLiteral("no image") : result.error;
            }
        }
        emit finished();
    }

    // Must be set before the response is destroyed, since the destructor dereferences it.
    std::shared_ptr<ResponseLink> link;

private:
    const QSize m_requestedSize;
    mutable QMutex m_mutex;
    QImage m_image;
    QString m_error;
};

struct ResponseLink {
    QMutex mutex;
    CachedImageResponse *response = nullptr;

    void complete(const CachedImage &result)
    {
        // Held throughout the completion, so the response cannot be destroyed on another thread
        // halfway through it.
        QMutexLocker lock(&mutex);
        if (response) {
            response->complete(result);
        }
    }
};

CachedImageResponse::~CachedImageResponse()
{
    // Waits for a completion that is running on another thread, then clears the pointer so that a
    // later result is dropped.
    QMutexLocker lock(&link->mutex);
    link->response = nullptr;
}

} // namespace

QQuickImageResponse *CachedImageProvider::requestImageResponse(const QString &id, const QSize &requestedSize)
{
    auto *response = new CachedImageResponse(requestedSize);
    auto link = std::make_shared<ResponseLink>();
    link->response = response;
    response->link = link;

    const QUrl url(addressOf(id));
    auto manager = BaseCacheManager::defaultManager();
    if (!manager) {
        link->complete(CachedImage{url, {}, {}, false, QStringLiteral("no image cache")});
        return response;
    }
    // The cache lives on the UI thread; this runs on the image reader's thread.
    QMetaObject::invokeMethod(manager.get(), [manager, url, link] {
        // The queued call holds the manager, so replacing the default meanwhile does not destroy
        // it before this runs. The callbacks hold only the link.
        manager->getImage(url)
            .then(manager.get(), [link](const CachedImage &result) { link->complete(result); })
            .onCanceled(manager.get(), [link, url] {
                // A cancelled future skips the step above, so this one ends the response with an
                // error.
                link->complete(CachedImage{url, {}, {}, false, QStringLiteral("cancelled")});
            });
    }, Qt::QueuedConnection);
    return response;
}

void CachedImageProvider::install(QQmlEngine *engine)
{
    engine->addImageProvider(QString::fromLatin1(providerId), new CachedImageProvider);
}

QUrl CachedImageProvider::sourceFor(const QString &address)
{
    if (address.isEmpty()) {
        return {};
    }
    // Base64url keeps the address whole whatever characters it holds.
    const QByteArray id = address.toUtf8().toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QUrl(QStringLiteral("image://%1/%2").arg(QLatin1String(providerId), QString::fromLatin1(id)));
}

QString CachedImageProvider::addressOf(const QString &id)
{
    // The alphabet must match the one in sourceFor, or the characters "-" and "_" would be lost.
    // The omitted padding is not needed for decoding.
    return QString::fromUtf8(QByteArray::fromBase64(id.toLatin1(), QByteArray::Base64UrlEncoding));
}
