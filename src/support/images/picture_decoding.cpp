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
    const QImage::Format format = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    return std::move(image).convertToFormat(format);
}
