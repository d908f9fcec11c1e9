/*
 * Draws a divider as one rectangle node whose edges sit on device pixels. snappedRect maps the box
 * to the scene, rounds there and maps back; updatePaintNode draws the result and keeps it in
 * m_drawn. A scroll moves the line on the window without changing the item's own geometry, so
 * followWindow compares a fresh rectangle with m_drawn before each frame and asks for a repaint
 * when they differ.
 */
#include "views/widgets/designed/pixel_line_item.h"

#include <QQuickWindow>
#include <QSGRectangleNode>

#include <algorithm>
#include <cmath>

PixelLineItem::PixelLineItem(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

void PixelLineItem::setColor(const QColor &color)
{
    if (color != m_color) {
        m_color = color;
        emit colorChanged();
        update();
    }
}

void PixelLineItem::setVertical(bool vertical)
{
    if (vertical != m_vertical) {
        m_vertical = vertical;
        emit verticalChanged();
        update();
    }
}

void PixelLineItem::setThickness(double thickness)
{
    if (thickness != m_thickness) {
        m_thickness = thickness;
        emit thicknessChanged();
        update();
    }
}

int PixelLineItem::pixelThickness(double thickness, double devicePixelRatio)
{
    // A thickness of 1 at ratio 1.5 gives 2 pixels; 0.3 at ratio 1 rounds to 0 and is raised to 1.
    return std::max(1, int(std::lround(thickness * devicePixelRatio)));
}

QRectF PixelLineItem::snappedRect() const
{
    if (!window() || width() <= 0 || height() <= 0) {
        return {};
    }
    const double ratio = window()->effectiveDevicePixelRatio();
    const QRectF scene = mapRectToScene(QRectF(0, 0, width(), height()));
    const int thick = pixelThickness(m_thickness, ratio);
    QRectF device;
    if (m_vertical) {
        const double left = std::round(scene.center().x() * ratio - thick / 2.0);
        // Both ends are rounded and then subtracted, instead of rounding the length, so that lines
        // meeting at a point share the same pixel edge.
        device = QRectF(left, std::round(scene.top() * ratio), thick,
                        std::round(scene.bottom() * ratio) - std::round(scene.top() * ratio));
    } else {
        // With the centre at y 10.2, ratio 1.5 and thick 2, this is round(15.3 - 1) = 14, so the
        // line fills pixel rows 14 and 15.
        const double top = std::round(scene.center().y() * ratio - thick / 2.0);
        device = QRectF(std::round(scene.left() * ratio), top,
                        std::round(scene.right() * ratio) - std::round(scene.left() * ratio), thick);
    }
    const QRectF snapped(device.x() / ratio, device.y() / ratio, device.width() / ratio, device.height() / ratio);
    return mapRectFromScene(snapped);
}

QSGNode *PixelLineItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    m_drawn = snappedRect();
    if (m_drawn.isEmpty() || m_color.alpha() == 0) {
        delete oldNode;
        return nullptr;
    }
    auto *node = static_cast<QSGRectangleNode *>(oldNode);
    if (!node) {
        node = window()->createRectangleNode();
    }
    node->setRect(m_drawn);
    node->setColor(m_color);
    return node;
}

void PixelLineItem::followWindow()
{
    // An item that moves to another window must stop listening to the old one; with no window
    // left, nothing is connected.
    QObject::disconnect(m_frames);
    if (window()) {
        // Before each frame: when the line's place on the window moved (a scroll, an ancestor
        // laid out again), it is drawn anew on the pixels of its new place.
        m_frames = connect(window(), &QQuickWindow::afterAnimating, this, [this] {
            if (isVisible() && snappedRect() != m_drawn) {
                update();
            }
        });
    }
}

void PixelLineItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        followWindow();
    }
}

void PixelLineItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    update();
}
