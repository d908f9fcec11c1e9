#pragma once

#include <QImage>
#include <QSize>

#include <functional>

class QByteArray;

// Decoding of picture files for the views, on the image pool.
namespace PictureDecoding {
// The picture in `bytes`, a null image when they are none. It is decoded at the size that
// `sizeFor` gives for its own size (its own size without `sizeFor`, or when the file does not
// tell it beforehand), turned as the file says when `autoTransform`, and comes in the format
// that the scene graph and QPainter take as it is (premultiplied, or opaque), converted in
// place: a view would otherwise make a converted copy of it.
QImage decode(const QByteArray &bytes, bool autoTransform, const std::function<QSize(const QSize &)> &sizeFor = {});
} // namespace PictureDecoding
