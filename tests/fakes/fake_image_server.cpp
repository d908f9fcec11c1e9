/*
 * Keeps encoded pictures in a map keyed by the full request path, which lets answer() look a
 * request up directly. Unlike a registered picture, an unknown name gets a 404 and nothing is
 * generated.
 */
#include "fake_image_server.h"

#include <QBuffer>

QImage FakeImageServer::photo(const QColor &left, const QColor &right)
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(QColor(0x80, 0x80, 0x80));
    image.setPixelColor(0, 2, left);
    image.setPixelColor(3, 2, right);
    return image;
}

void FakeImageServer::addImage(const QString &name, const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // For "soup" the key is "/photo-soup.png", the same path that urlOf() builds; the two must
    // change together.
    m_images.insert(QStringLiteral("/photo-") + name + QStringLiteral(".png"), bytes);
}

FakeReply FakeImageServer::answer(const RecordedRequest &request)
{
    const auto found = m_images.constFind(request.path);
    if (found != m_images.constEnd()) {
        return FakeReply{200, *found, "image/png", {}};
    }
    if (request.path == QStringLiteral("/corrupt.png")) {
        // The bytes begin with a genuine PNG signature, so they pass a check of the file type and
        // fail only in decoding.
        return FakeReply{200, QByteArrayLiteral("\x89PNG\r\n\x1a\nnot really a picture"), "image/png", {}};
    }
    return FakeReply{404, QByteArrayLiteral("no such image"), "text/plain", {}};
}
