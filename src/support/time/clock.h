#pragma once

#include <QDateTime>

#include <chrono>
#include <functional>
#include <memory>

// A timer scheduled on a Clock. Destroying or cancelling it stops it; a cancelled timer never
// calls its callback again.
class ScheduledTimer {
public:
    virtual ~ScheduledTimer() = default;
    virtual void cancel() = 0;
    virtual bool isActive() const = 0;
};

// The one source of time and timers of the program. Production runs on the system clock and
// QTimer; tests install a VirtualClock and advance it, so hours of timers run in milliseconds.
class Clock {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using SteadyPoint = std::chrono::steady_clock::time_point;
    using Duration = std::chrono::milliseconds;

    virtual ~Clock() = default;

    // Wall-clock time with microseconds.
    virtual TimePoint nowPoint() const = 0;
    // Monotonic time: it never moves when the wall clock is set, so ages are measured on it.
    virtual SteadyPoint steadyNow() const = 0;

    // Schedules `callback` after `interval`; with `periodic` it repeats every `interval`.
    // The callback runs on the thread that owns the clock (the UI thread).
    virtual std::unique_ptr<ScheduledTimer> schedule(Duration interval, bool periodic,
                                                     std::function<void()> callback) = 0;

    // Both clocks read together.
    struct Stamp {
        // Local wall-clock time, for log lines.
        QDateTime wall;
        SteadyPoint steady;
    };

    QDateTime now() const;
    Stamp stamp() const { return Stamp{localNow(), steadyNow()}; }
    // now() in local time.
    QDateTime localNow() const { return now().toLocalTime(); }

    // The clock the program uses; the system clock unless another one was installed.
    static Clock &current();
    static void install(std::shared_ptr<Clock> clock);
    static void installSystemClock();
};

QDateTime toDateTime(Clock::TimePoint point);
Clock::TimePoint toTimePoint(const QDateTime &dateTime);
