#pragma once

#include <QColor>
#include <QQmlEngine>
#include <QQuickItem>

// Rounds the corners of what lies under it: covers the area outside a rounded rectangle of the
// item's size in the colour of the surface around it. Only the four corners are drawn, each a
// small image of its own, so that a mask over a whole card or banner costs no more than its
// corners. Works with every scene graph backend, the software one included. QML type
// "CornerMask".
class CornerMaskItem : public QQuickItem {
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

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;

signals:
    void changed();

private:
    double m_radius = 0;
    QColor m_color = Qt::transparent;
};
