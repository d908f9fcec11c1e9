#include "views/widgets/corner_mask_item.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QQuickWindow>
#include <QSGImageNode>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr std::array<Qt::Corner, 4> kCorners = {Qt::TopLeftCorner, Qt::TopRightCorner, Qt::BottomLeftCorner,
                                                Qt::BottomRightCorner};

bool onRight(Qt::Corner corner)
{
    return corner == Qt::TopRightCorner || corner == Qt::BottomRightCorner;
}

bool atBottom(Qt::Corner corner)
{
    return corner == Qt::BottomLeftCorner || corner == Qt::BottomRightCorner;
}

// The radius drawn in a box of this size: at most half its shorter side.
double radiusIn(const QSizeF &box, double radius)
{
    return std::max(0.0, std::min({radius, box.width() / 2, box.height() / 2}));
}

// The piece of the mask at `corner`, `side` units square, for a corner of `radius`: the colour
// outside the quarter circle, transparent inside it.
QImage cornerImage(Qt::Corner corner, int side, double radius, const QColor &color, qreal devicePixelRatio)
{
    QImage image(QSize(side, side) * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        return {};
    }
    image.setDevicePixelRatio(devicePixelRatio);
    image.fill(Qt::transparent);
    // The quarter circle's centre lies `radius` in from the box's corner, which is this
    // piece's outer corner.
    const QPointF centre(onRight(corner) ? side - radius : radius, atBottom(corner) ? side - radius : radius);
    QPainterPath outside;
    outside.addRect(QRectF(0, 0, side, side));
    QPainterPath inside;
    inside.addEllipse(centre, radius, radius);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(outside.subtracted(inside), color);
    painter.end();
    return image;
}

} // namespace

CornerMaskItem::CornerMaskItem(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

void CornerMaskItem::setRadius(double radius)
{
    if (radius != m_radius) {
        m_radius = radius;
        emit changed();
        update();
    }
}

void CornerMaskItem::setColor(const QColor &color)
{
    if (color != m_color) {
        m_color = color;
        emit changed();
        update();
    }
}

QSGNode *CornerMaskItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    // Whole units, as the rest of the scene is laid out.
    const QSizeF box(qRound(width()), qRound(height()));
    const double radius = radiusIn(box, m_radius);
    QQuickWindow *shownIn = window();
    if (!shownIn || radius <= 0 || m_color.alpha() == 0) {
        delete oldNode;
        return nullptr;
    }
    const int side = static_cast<int>(std::ceil(radius));
    const qreal ratio = shownIn->effectiveDevicePixelRatio();

    // One parent and its four corners, made once; the corners' textures are made anew on
    // every change, being a few hundred pixels each.
    QSGNode *root = oldNode;
    if (!root) {
        root = new QSGNode;
        for (int i = 0; i < int(kCorners.size()); ++i) {
            QSGImageNode *piece = shownIn->createImageNode();
            piece->setOwnsTexture(true);
            piece->setFiltering(QSGTexture::Nearest);
            root->appendChildNode(piece);
        }
    }
    QSGNode *child = root->firstChild();
    for (const Qt::Corner corner : kCorners) {
        auto *piece = static_cast<QSGImageNode *>(child);
        const QImage image = cornerImage(corner, side, radius, m_color, ratio);
        if (image.isNull()) {
            // No memory for a few hundred pixels: nothing is drawn until the next change.
            delete root;
            return nullptr;
        }
        piece->setTexture(shownIn->createTextureFromImage(image));
        piece->setRect(QRectF(onRight(corner) ? box.width() - side : 0, atBottom(corner) ? box.height() - side : 0,
                              side, side));
        child = child->nextSibling();
    }
    return root;
}
