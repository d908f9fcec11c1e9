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
// place: a view would otherwise make a converted copy of it. A picture with an alpha channel
// but no pixel that is not opaque comes as opaque.
QImage decode(const QByteArray &bytes, bool autoTransform, const std::function<QSize(const QSize &)> &sizeFor = {});
// Whether every pixel of `image` is opaque (always for a format without alpha; for a format
// with alpha other than 32-bit ARGB, not known, so false).
bool isOpaque(const QImage &image);
} // namespace PictureDecoding
