/*
 * Fills the part of the item's box that lies outside a rounded rectangle of the same size. A
 * setter given a different value notifies and schedules a repaint; an equal value does neither.
 */
#include "app/viewmodels/corner_mask_item.h"

#include <QPainter>
#include <QPainterPath>

CornerMaskItem::CornerMaskItem(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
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

void CornerMaskItem::paint(QPainter *painter)
{
    // With no radius or a fully transparent colour, nothing visible would be painted.
    if (m_radius <= 0 || m_color.alpha() == 0) {
        return;
    }
    const QRectF box(0, 0, width(), height());
    QPainterPath outside;
    outside.addRect(box);
    QPainterPath inside;
    inside.addRoundedRect(box, m_radius, m_radius);
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(outside.subtracted(inside), m_color);
}
