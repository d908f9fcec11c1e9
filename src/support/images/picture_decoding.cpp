#include "support/images/picture_decoding.h"

#include <QBuffer>
#include <QImageReader>

QImage PictureDecoding::decode(const QByteArray &bytes, bool autoTransform, const std::function<QSize(const QSize &)> &sizeFor)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(autoTransform);
    if (sizeFor) {
        const QSize source = reader.size();
        if (source.isValid()) {
            const QSize size = sizeFor(source);
            if (size != source) {
                reader.setScaledSize(size);
            }
        }
    }
    QImage image = reader.read();
    if (image.isNull()) {
        return image;
    }
    if (!image.hasAlphaChannel()) {
        return std::move(image).convertToFormat(QImage::Format_RGB32);
    }
    image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // A file with an alpha channel whose every pixel is opaque (a photograph saved as RGBA
    // PNG) is drawn as opaque: the renderer then copies it instead of blending it, and leaves
    // out whatever lies under it.
    if (isOpaque(image)) {
        image.reinterpretAsFormat(QImage::Format_RGB32);
    }
    return image;
}

bool PictureDecoding::isOpaque(const QImage &image)
{
    if (!image.hasAlphaChannel()) {
        return true;
    }
    if (image.format() != QImage::Format_ARGB32_Premultiplied && image.format() != QImage::Format_ARGB32) {
        return false;
    }
    for (int y = 0; y < image.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        // The alpha bytes of a line together: one test per line.
        QRgb all = 0xff000000;
        for (int x = 0; x < image.width(); ++x) {
            all &= line[x];
        }
        if ((all & 0xff000000) != 0xff000000) {
            return false;
        }
    }
    return true;
}
