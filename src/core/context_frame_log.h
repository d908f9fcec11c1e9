#pragma once

#include "support/events/tools_event_bus.h"

#include <QObject>

class QQuickWindow;

// Logs the first frame drawn after each new display context ("Контекст нарисован"), so that the
// time from a message's publication (its created_at in the line "контекст обновлен") to the
// pixels can be read from the log (bench/run-frame-latency). Contexts that arrive before the
// next frame share its line. Made by the view when GUEST_SCREEN_LOG_FRAMES=1.
class ContextFrameLog : public QObject {
    Q_OBJECT

public:
    // `bus` tells of each new display context.
    ContextFrameLog(QQuickWindow *window, std::shared_ptr<ToolsEventBus> bus, QObject *parent = nullptr);
    ~ContextFrameLog() override;

private:
    void onFrameSwapped();

    std::shared_ptr<ToolsEventBus> m_bus;
    EventSubscription m_subscription;
    bool m_pending = false;
};
