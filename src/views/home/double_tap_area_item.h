#pragma once

#include <QPointF>
#include <QQuickItem>

// Watches every press on itself and on what lies inside it, without taking any: the order list,
// a swiping page view or an overlay that takes the taps beneath still gets each of them. Two
// presses within the platform's double-click interval and close to each other are a double tap.
// Where nothing inside takes a press (an empty area), the area takes it itself.
class DoubleTapAreaItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(DoubleTapArea)

public:
    explicit DoubleTapAreaItem(QQuickItem *parent = nullptr);

signals:
    void doubleTapped();

protected:
    bool childMouseEventFilter(QQuickItem *item, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void touchEvent(QTouchEvent *event) override;

private:
    // A press at `scenePosition` at `timestamp` (the event's milliseconds).
    void pressed(QPointF scenePosition, quint64 timestamp);
    // Presses and releases, whoever they go to.
    void watch(QEvent *event);

    bool m_hasPress = false;
    QPointF m_lastPosition;
    quint64 m_lastTimestamp = 0;
    // Between a counted press and its release.
    bool m_down = false;
};
