/*
 * Detects double taps from raw presses while letting child items handle their own input. Events
 * for children come through the filter and events for the area itself through its handlers; both
 * go to watch(), which passes presses to pressed() and clears the down state on release or cancel.
 */
#include "views/home/double_tap_area_item.h"

#include <QGuiApplication>
#include <QLineF>
#include <QMouseEvent>
#include <QStyleHints>
#include <QTouchEvent>

DoubleTapAreaItem::DoubleTapAreaItem(QQuickItem *parent) : QQuickItem(parent)
{
    setFiltersChildMouseEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
}

void DoubleTapAreaItem::pressed(QPointF scenePosition, quint64 timestamp)
{
    // A press reaches the filter once for every item it is offered to, and a touch comes again
    // as a mouse press: while the finger or button is down, it has been counted.
    if (m_down && timestamp == m_lastTimestamp) {
        return;
    }
    m_down = true;
    const QStyleHints *hints = QGuiApplication::styleHints();
    // With an interval of 400 ms, presses at 1000 and 1300 pair up if they are close enough. The
    // order check keeps the unsigned subtraction from wrapping.
    const bool second = m_hasPress && timestamp >= m_lastTimestamp
        && timestamp - m_lastTimestamp <= quint64(hints->mouseDoubleClickInterval())
        && QLineF(m_lastPosition, scenePosition).length() <= hints->mouseDoubleClickDistance();
    m_lastTimestamp = timestamp;
    if (second) {
        // The pair is used up, so a third quick press starts a new one instead of signalling
        // again.
        m_hasPress = false;
        emit doubleTapped();
        return;
    }
    m_hasPress = true;
    m_lastPosition = scenePosition;
}

void DoubleTapAreaItem::watch(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin: {
        auto *pointer = static_cast<QPointerEvent *>(event);
        if (pointer->pointCount() > 0) {
            pressed(pointer->point(0).scenePosition(), pointer->timestamp());
        }
        break;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        m_down = false;
        break;
    default:
        break;
    }
}

bool DoubleTapAreaItem::childMouseEventFilter(QQuickItem *item, QEvent *event)
{
    Q_UNUSED(item)
    watch(event);
    // Returning false lets the child receive the event as usual.
    return false;
}

void DoubleTapAreaItem::mousePressEvent(QMouseEvent *event)
{
    watch(event);
    // Accepting the press brings its release here too, which clears m_down.
    event->accept();
}

void DoubleTapAreaItem::mouseReleaseEvent(QMouseEvent *event)
{
    watch(event);
    event->accept();
}

void DoubleTapAreaItem::touchEvent(QTouchEvent *event)
{
    watch(event);
    event->accept();
}
