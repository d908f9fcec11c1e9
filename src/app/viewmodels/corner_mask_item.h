#pragma once

#include <QColor>
#include <QQuickPaintedItem>

// Rounds the corners of what lies under it: paints the area outside a rounded rectangle of the
// item's size in the colour of the surface around it. Works with every scene graph backend,
// the software one included. QML type "CornerMask".
class CornerMaskItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(CornerMask)

    Q_PROPERTY(double radius READ radius WRITE setRadius NOTIFY changed)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY changed)

public:
    explicit CornerMaskItem(QQuickItem *parent = nullptr);

    double radius() const { return m_radius; }
    void setRadius(double radius);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);

    void paint(QPainter *painter) override;

signals:
    void changed();

private:
    double m_radius = 0;
    QColor m_color = Qt::transparent;
};
