/*
 * Reads wall and monotonic time from std::chrono and turns each scheduled callback into a started
 * QTimer behind a handle. The handle controls the timer's life: cancelling or destroying it ends
 * the callbacks, so a caller keeps it for as long as it wants them. Firing needs a running Qt
 * event loop in the scheduling thread.
 */
#include "support/time/system_clock.h"

#include <QPointer>
#include <QTimer>

namespace {

class QtScheduledTimer final : public ScheduledTimer {
public:
    QtScheduledTimer(Clock::Duration interval, bool periodic, std::function<void()> callback)
        : m_timer(new QTimer)
    {
        m_timer->setTimerType(Qt::PreciseTimer);
        m_timer->setSingleShot(!periodic);
        m_timer->setInterval(interval);
        // The timer is its own context object, so its deletion also drops the connection and the
        // stored callback.
        QObject::connect(m_timer, &QTimer::timeout, m_timer, std::move(callback));
        m_timer->start();
    }

    ~QtScheduledTimer() override { cancel(); }

    void cancel() override
    {
        if (m_timer) {
            m_timer->stop();
            // The callback may be the one that cancels: never delete a timer inside its signal.
            m_timer->deleteLater();
            // Cleared at once because the deletion is deferred: a later cancel, such as the
            // destructor's, finds nothing to do.
            m_timer = nullptr;
        }
    }

    bool isActive() const override { return m_timer && m_timer->isActive(); }

private:
    QPointer<QTimer> m_timer;
};

} // namespace

Clock::TimePoint SystemClock::nowPoint() const
{
    return std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
}

Clock::SteadyPoint SystemClock::steadyNow() const
{
    return std::chrono::steady_clock::now();
}

std::unique_ptr<ScheduledTimer> SystemClock::schedule(Duration interval, bool periodic,
                                                      std::function<void()> callback)
{
    return std::make_unique<QtScheduledTimer>(interval, periodic, std::move(callback));
}
