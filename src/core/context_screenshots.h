#pragma once

#include "support/events/tools_event_bus.h"
#include "support/time/timer.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

class QQuickWindow;

// Takes one picture of the window after each new display context, once the frame has
// settled: when no new frame has been drawn for `settle`, or at the latest `limit` after the
// context (views that keep animating never settle). Contexts that arrive while one is pending
// share its picture.
class ContextScreenshots : public QObject {
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds settle{400};
    static constexpr std::chrono::milliseconds limit{3000};

    // `bus` tells of each new display context.
    ContextScreenshots(QQuickWindow *window, std::shared_ptr<ToolsEventBus> bus, std::function<void()> take,
                       QObject *parent = nullptr);
    ~ContextScreenshots() override;

    bool isPending() const { return m_pending; }

private:
    void onContextChanged();
    void onFrameSwapped();
    void takeNow();

    std::function<void()> m_take;
    std::shared_ptr<ToolsEventBus> m_bus;
    EventSubscription m_subscription;
    Timer m_settleTimer;
    Timer m_limitTimer;
    bool m_pending = false;
};
