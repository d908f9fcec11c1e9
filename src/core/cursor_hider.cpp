#include "core/cursor_hider.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>

CursorHider::CursorHider(QObject *parent) : QObject(parent)
{
    qGuiApp->installEventFilter(this);
    m_idle.startOnce(kIdle, [this] { hide(); });
}

CursorHider::~CursorHider()
{
    show();
}

bool CursorHider::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::HoverMove:
    case QEvent::Wheel:
        show();
        m_idle.startOnce(kIdle, [this] { hide(); });
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void CursorHider::hide()
{
    if (!m_hidden) {
        m_hidden = true;
        QGuiApplication::setOverrideCursor(QCursor(Qt::BlankCursor));
    }
}

void CursorHider::show()
{
    if (m_hidden) {
        m_hidden = false;
        QGuiApplication::restoreOverrideCursor();
    }
}
