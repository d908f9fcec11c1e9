/*
 * Serves pictures by name: one added by the test comes from m_added as encoded PNG bytes, while
 * another name gets a generated picture. Generation depends only on the name and the current image
 * size, so image() called from a test gives the same pixels as the download. The hit count is read
 * from the requests recorded by the base class.
 */
#include "fake_image_host.h"

#include <QBuffer>
#include <QRandomGenerator>

QImage FakeImageHost::image(const QString &name) const
{
    QImage picture(m_imageSize, QImage::Format_RGB32);
    // One hash feeds both the noise generator and the hue, so equal names give equal pictures
    // within a run.
    const size_t seed = qHash(name);
    QRandomGenerator noise{quint32(seed)};
    const QColor tint = QColor::fromHsv(int(seed % 360), 160, 200);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // The grain lies between -20 and 19 and is the same for all three channels. Clamping
            // keeps the sum in 0 to 255: a channel at 250 with grain 19 becomes 255.
            const int grain = int(noise.bounded(40)) - 20;
            picture.setPixel(x, y, qRgb(qBound(0, tint.red() + grain, 255), qBound(0, tint.green() + grain, 255),
                                        qBound(0, tint.blue() + grain, 255)));
        }
    }
    return picture;
}

QImage FakeImageHost::photo(const QColor &left, const QColor &right)
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(QColor(0x80, 0x80, 0x80));
    // Rows count from the top, so y = 2 is the bottom row of the three.
    image.setPixelColor(0, 2, left);
    image.setPixelColor(3, 2, right);
    return image;
}

void FakeImageHost::addImage(const QString &name, const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Adding under a known name replaces the earlier picture.
    m_added.insert(name, bytes);
}

int FakeImageHost::hits(const QString &url) const
{
    // Only the path is compared, so host and query play no part in the count.
    const QString path = QUrl(url).path();
    int count = 0;
    for (const RecordedRequest &request : requests()) {
        count += request.path == path ? 1 : 0;
    }
    return count;
}

FakeReply FakeImageHost::answer(const RecordedRequest &request)
{
    const QString file = request.path.section(QLatin1Char('/'), -1);
    // "/image/soup.png" gives the file "soup.png" and the name "soup"; a file without the ending
    // keeps its whole name.
    const QString name = file.chopped(file.endsWith(QStringLiteral(".png")) ? 4 : 0);
    if (request.path.startsWith(QStringLiteral("/image/"))) {
        if (const auto added = m_added.constFind(name); added != m_added.constEnd()) {
            return FakeReply{200, *added, "image/png", {}};
        }
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        image(name).save(&buffer, "PNG");
        return FakeReply{200, png, "image/png", {}};
    }
    if (request.path.startsWith(QStringLiteral("/corrupt/"))) {
        // Status and content type claim success, so the failure shows only when the client decodes
        // the bytes.
        return FakeReply{200, QByteArray("this is no picture ").repeated(20), "image/png", {}};
    }
    return FakeReply{404, QByteArray("not found"), "text/plain", {}};
}
