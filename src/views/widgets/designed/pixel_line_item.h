#pragma once

#include <QColor>
#include <QQuickItem>
#include <QRectF>

// A divider line drawn on whole device pixels: its length spans its box, its thickness (at
// least one pixel, rounded) is centred across the box. A plain rectangle at a fractional
// position is drawn by the software renderer on the pixels whose centres it covers, which for a
// 1-pixel line between two centres is none, and for a 2-pixel one often one. The line follows
// its place on the window every frame.
class PixelLineItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(PixelLine)

    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(bool vertical READ vertical WRITE setVertical NOTIFY verticalChanged)
    // In logical pixels, as the design gives it.
    Q_PROPERTY(double thickness READ thickness WRITE setThickness NOTIFY thicknessChanged)

public:
    explicit PixelLineItem(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    bool vertical() const { return m_vertical; }
    void setVertical(bool vertical);
    double thickness() const { return m_thickness; }
    void setThickness(double thickness);

    // The line in this item's coordinates, on whole pixels of the window.
    QRectF snappedRect() const;
    // The thickness in device pixels that the line is drawn with.
    static int pixelThickness(double thickness, double devicePixelRatio);

signals:
    void colorChanged();
    void verticalChanged();
    void thicknessChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    void followWindow();

    QColor m_color = Qt::black;
    bool m_vertical = false;
    double m_thickness = 1;
    QRectF m_drawn;
    QMetaObject::Connection m_frames;
};
