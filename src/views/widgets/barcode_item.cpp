/*
 * Turns a text into an SVG barcode and paints it inside the item. A setter that sees a real change
 * calls refresh, which rebuilds the drawing and its renderer together, tells QML and asks for a
 * repaint. paint only reads that state and picks between the code, the crossed frame and nothing.
 */
#include "views/widgets/barcode_item.h"

#include <QPainter>
#include <QPen>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

BarcodeItem::BarcodeItem(QQuickItem *parent) : PaintedImageItem(parent)
{
    // Modules keep sharp edges.
    setAntialiasing(false);
}

// Defined here because unique_ptr needs the full QSvgRenderer type to delete it, and the header
// only declares that class.
BarcodeItem::~BarcodeItem() = default;

void BarcodeItem::setContent(const QString &content)
{
    if (content != m_content) {
        m_content = content;
        refresh();
    }
}

void BarcodeItem::setType(const QString &type)
{
    if (type != m_type) {
        m_type = type;
        refresh();
    }
}

void BarcodeItem::refresh()
{
    m_drawing = m_content.isEmpty() ? BarcodeDrawing() : BarcodeDrawing::draw(m_content, m_type);
    m_renderer.reset();
    if (!m_drawing.isEmpty()) {
        m_renderer = std::make_unique<QSvgRenderer>(m_drawing.svg.toUtf8());
    }
    emit drawingChanged();
    update();
}

void BarcodeItem::paint(QPainter *painter)
{
    const QRectF box(0, 0, width(), height());
    if (m_renderer && m_renderer->isValid() && m_drawing.width > 0 && m_drawing.height > 0) {
        // Whole pixels per module where the box allows it, so that every module is equally wide.
        const double scale = std::min(box.width() / m_drawing.width, box.height() / m_drawing.height);
        // For a drawing of 29 by 29 in a box of 100 by 100, scale is about 3.45 and module 3: the
        // code is 87 wide and starts at round(6.5) = 7. Below 1 the fraction stays, as rounding
        // down would give 0.
        const double module = scale >= 1 ? std::floor(scale) : scale;
        const QSizeF size(m_drawing.width * module, m_drawing.height * module);
        const QRectF target(QPointF(std::round((box.width() - size.width()) / 2), std::round((box.height() - size.height()) / 2)), size);
        painter->fillRect(target, Qt::white);
        m_renderer->render(painter, target);
        return;
    }
    if (m_drawing.tooLong) {
        const double side = std::min(box.width(), box.height());
        const QRectF frame(box.center() - QPointF(side / 2, side / 2), QSizeF(side, side));
        QPen pen(QColor(0x80, 0x80, 0x80));
        pen.setWidthF(std::max(2.0, side / 40));
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(pen);
        // The stroke straddles the rectangle's edge, so half its width is taken off each side; at
        // side 200 the pen is 5 and the inset 2.5.
        const double inset = pen.widthF() / 2;
        const QRectF inner = frame.adjusted(inset, inset, -inset, -inset);
        painter->drawRect(inner);
        painter->drawLine(inner.topLeft(), inner.bottomRight());
        painter->drawLine(inner.topRight(), inner.bottomLeft());
    }
}
