#pragma once

#include "support/time/clock.h"

#include <QCoro/QCoroTask>

#include <coroutine>

// A restartable timer on the program's clock, owned by the object that starts it. Starting it
// again replaces the previous schedule; destroying it cancels it.
class Timer {
public:
    Timer() = default;
    Timer(const Timer &) = delete;
    Timer &operator=(const Timer &) = delete;
    Timer(Timer &&) noexcept = default;
    Timer &operator=(Timer &&) noexcept = default;
    ~Timer() { cancel(); }

    void startOnce(Clock::Duration delay, std::function<void()> callback)
    {
        m_timer = Clock::current().schedule(delay, false, std::move(callback));
    }

    void startPeriodic(Clock::Duration period, std::function<void()> callback)
    {
        m_timer = Clock::current().schedule(period, true, std::move(callback));
    }

    void cancel()
    {
        if (m_timer) {
            auto timer = std::move(m_timer);
            timer->cancel();
        }
    }

    bool isActive() const { return m_timer && m_timer->isActive(); }

private:
    std::unique_ptr<ScheduledTimer> m_timer;
};

// `co_await delay(d)` resumes the coroutine after `d` on the program's clock.
class DelayAwaiter {
public:
    explicit DelayAwaiter(Clock::Duration duration) : m_duration(duration) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle)
    {
        m_timer.startOnce(m_duration, [handle] { handle.resume(); });
    }
    void await_resume() noexcept {}

private:
    Clock::Duration m_duration;
    Timer m_timer;
};

inline DelayAwaiter delay(Clock::Duration duration)
{
    return DelayAwaiter(duration);
}
