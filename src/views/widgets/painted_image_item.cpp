/*
 * Shows a QPainter drawing as one scene graph texture. When the scene syncs, updatePaintNode() has
 * paintedImage() run the subclass's paint() on a new image and gives the result to the node. An
 * item without a window or with an empty size has no node.
 */
#include "views/widgets/painted_image_item.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>

PaintedImageItem::PaintedImageItem(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

QImage PaintedImageItem::paintedImage(qreal devicePixelRatio)
{
    const QSize size(qRound(width()), qRound(height()));
    if (size.isEmpty()) {
        return {};
    }
    // The image is counted in device pixels: an item of 100 x 20 at ratio 1.5 gets 150 x 30. The
    // ratio set on it below lets paint() keep drawing in item units.
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return {};
    }
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    if (antialiasing()) {
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    }
    paint(&painter);
    painter.end();
    return image;
}

QSGNode *PaintedImageItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    auto *node = static_cast<QSGImageNode *>(oldNode);
    QQuickWindow *shownIn = window();
    const QImage image = shownIn ? paintedImage(shownIn->effectiveDevicePixelRatio()) : QImage();
    if (image.isNull()) {
        delete node;
        return nullptr;
    }
    if (!node) {
        node = shownIn->createImageNode();
        node->setOwnsTexture(true);
    }
    // The texture takes the image without a copy (it has the renderer's own pixel format); the
    // node deletes the texture it had.
    node->setTexture(shownIn->createTextureFromImage(image));
    node->setFiltering(smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
    node->setRect(QRectF(QPointF(0, 0), image.deviceIndependentSize()));
    return node;
}

void PaintedImageItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    // The ratio decides the image's pixel count, so the old texture no longer fits the screen.
    if (change == ItemDevicePixelRatioHasChanged) {
        update();
    }
    QQuickItem::itemChange(change, value);
}
