#pragma once

#include "fake_http_server.h"

#include <QColor>
#include <QImage>

// A host of network images (greeting pictures, client and dish photos, banners). "/image/<name>.png"
// answers the picture added under <name>, or else a PNG picture of `imageSize` (noisy, so that it
// does not compress, and tinted by the name); "/corrupt/<name>.png" answers 200 with bytes that
// are no image; any other path 404. Pictures carry no caching headers, as many image
// hosts send them.
class FakeImageHost : public FakeHttpServer {
    Q_OBJECT

public:
    FakeImageHost() = default;

    // A 4 × 3 picture: bottom-left pixel `left`, bottom-right `right`, grey elsewhere.
    static QImage photo(const QColor &left, const QColor &right);
    // Serves `image` as "/image/<name>.png" from now on.
    void addImage(const QString &name, const QImage &image);

    // The address of an image, a corrupt file or a missing one.
    QString imageUrl(const QString &name) const { return baseUrl() + QStringLiteral("/image/") + name + QStringLiteral(".png"); }
    QString corruptUrl(const QString &name) const { return baseUrl() + QStringLiteral("/corrupt/") + name + QStringLiteral(".png"); }
    QString missingUrl(const QString &name) const { return baseUrl() + QStringLiteral("/missing/") + name + QStringLiteral(".png"); }

    void setImageSize(QSize size) { m_imageSize = size; }
    // The picture "/image/<name>.png" serves.
    QImage image(const QString &name) const;
    // Requests for `url` so far.
    int hits(const QString &url) const;

protected:
    FakeReply answer(const RecordedRequest &request) override;

private:
    QSize m_imageSize{64, 48};
    QHash<QString, QByteArray> m_added;
};
