/*
 * Keeps each shown alert that is waited for as a shared record with a promise, and the asking
 * coroutine sleeps on its future. A press by the test, the auto-tap timer or an arriving app
 * context ends the wait, all through close, which settles a record once. The timer and the bus
 * handler hold weak pointers, so neither keeps a record alive.
 */
#include "recording_ui.h"

#include "core/models/events.h"
#include "core/services/service_app_context.h"
#include "support/di/service_registry.h"
#include "support/time/timer.h"

#include <QCoroFuture>
#include <QPromise>

struct RecordingAlertPresenter::Open {
    QPromise<AlertClosing> closing;
    Timer autoTap;
    // The bus outlives the subscription that points at it.
    std::shared_ptr<ToolsEventBus> bus;
    EventSubscription contextArrived;
    bool closed = false;
};

RecordingAlertPresenter::RecordingAlertPresenter() = default;

// A suspended showAlertAndWait holds its record too, so a record can outlive the presenter; its
// timer and subscription, whose callbacks capture `this`, must stop here.
RecordingAlertPresenter::~RecordingAlertPresenter()
{
    for (const auto &open : m_open) {
        open->contextArrived.reset();
        open->autoTap.cancel();
    }
}

QCoro::Task<AlertClosing> RecordingAlertPresenter::showAlertAndWait(AlertRequest alert)
{
    waitedAlerts.append(alert);
    if (!hasPage) {
        ++m_endedWaits;
        co_return AlertClosing::NotShown;
    }
    auto open = std::make_shared<Open>();
    open->closing.start();
    QFuture<AlertClosing> closed = open->closing.future();
    std::weak_ptr<Open> weak = open;
    if (alert.autoTapButtonAfter) {
        open->autoTap.startOnce(*alert.autoTapButtonAfter, [this, weak] {
            if (auto self = weak.lock()) {
                close(self, AlertClosing::ButtonPressed);
            }
        });
        if (di::isRegistered<ToolsEventBus>()) {
            open->bus = di::get<ToolsEventBus>();
            open->contextArrived = EventSubscription(open->bus->subscribe<EventAppContextChanged>([this, weak](const EventAppContextChanged &) {
                auto self = weak.lock();
                // The event alone does not dismiss the alert: it stays open while the service
                // holds no context.
                if (self && di::isRegistered<ServiceAppContext>() && di::get<ServiceAppContext>()->appContext()) {
                    close(self, AlertClosing::Dismissed);
                }
            }));
        }
    }
    m_open.push_back(open);
    const AlertClosing closing = co_await closed;
    ++m_endedWaits;
    co_return closing;
}

int RecordingAlertPresenter::openCount() const
{
    return int(m_open.size());
}

void RecordingAlertPresenter::pressOpen()
{
    // Loops over a copy, because close erases from m_open and would invalidate the iterators.
    const auto open = m_open;
    for (const auto &alert : open) {
        close(alert, AlertClosing::ButtonPressed);
    }
}

void RecordingAlertPresenter::close(const std::shared_ptr<Open> &open, AlertClosing closing)
{
    if (open->closed) {
        return;
    }
    open->closed = true;
    open->autoTap.cancel();
    open->contextArrived.reset();
    // Callers pass a pointer of their own, not an element of m_open: erasing that element would
    // leave `open` dangling for the lines below.
    std::erase(m_open, open);
    open->closing.addResult(closing);
    open->closing.finish();
}
