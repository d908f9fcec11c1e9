#include "core/context_frame_log.h"

#include "core/models/events.h"
#include "support/logger/logger_extension.h"

#include <QQuickWindow>

ContextFrameLog::ContextFrameLog(QQuickWindow *window, std::shared_ptr<ToolsEventBus> bus, QObject *parent)
    : QObject(parent), m_bus(std::move(bus))
{
    m_subscription =
        EventSubscription(m_bus->subscribe<EventAppContextChanged>([this](const EventAppContextChanged &) { m_pending = true; }));
    // The software renderer swaps on this thread, and the line is written at once; a render
    // thread's swap reaches this thread queued.
    connect(window, &QQuickWindow::frameSwapped, this, &ContextFrameLog::onFrameSwapped);
}

ContextFrameLog::~ContextFrameLog() = default;

void ContextFrameLog::onFrameSwapped()
{
    if (m_pending) {
        m_pending = false;
        logI(QStringLiteral("Контекст нарисован"));
    }
}
