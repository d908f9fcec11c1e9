/*
 * Folds bursts of context changes into single calls of m_take. A change sets m_pending and starts
 * two timers, frames swapped while it is set restart the shorter one, and whichever timer fires
 * first takes the picture and cancels the other.
 */
#include "core/context_screenshots.h"

#include "core/models/events.h"

#include <QQuickWindow>

ContextScreenshots::ContextScreenshots(QQuickWindow *window, std::shared_ptr<ToolsEventBus> bus,
                                       std::function<void()> take, QObject *parent)
    : QObject(parent), m_take(std::move(take)), m_bus(std::move(bus))
{
    m_subscription = EventSubscription(
        m_bus->subscribe<EventAppContextChanged>([this](const EventAppContextChanged &) { onContextChanged(); }));
    // Frames are swapped on the render thread; the timers live on this one.
    connect(window, &QQuickWindow::frameSwapped, this, &ContextScreenshots::onFrameSwapped, Qt::QueuedConnection);
}

ContextScreenshots::~ContextScreenshots() = default;

void ContextScreenshots::onContextChanged()
{
    m_pending = true;
    m_settleTimer.startOnce(settle, [this] { takeNow(); });
    // Not restarted by later contexts: with changes at 0 and 2000 ms and frames that never pause,
    // the picture comes at 3000 ms.
    if (!m_limitTimer.isActive()) {
        m_limitTimer.startOnce(limit, [this] { takeNow(); });
    }
}

void ContextScreenshots::onFrameSwapped()
{
    if (m_pending) {
        m_settleTimer.startOnce(settle, [this] { takeNow(); });
    }
}

void ContextScreenshots::takeNow()
{
    if (!m_pending) {
        return;
    }
    // Cleared before m_take(), so that frames swapped by the grab start no timer.
    m_pending = false;
    m_settleTimer.cancel();
    m_limitTimer.cancel();
    m_take();
}
