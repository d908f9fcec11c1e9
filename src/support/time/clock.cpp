/*
 * Holds the program's current clock and converts between its time points and QDateTime, in whole
 * milliseconds.
 */
#include "support/time/clock.h"

#include "support/time/system_clock.h"

namespace {
std::shared_ptr<Clock> &installedClock()
{
    // Created on first use, so the order in which static objects are set up does not matter.
    static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
    return clock;
}
} // namespace

QDateTime Clock::now() const
{
    return toDateTime(nowPoint());
}

// Do not keep the reference across an install, which gives up the hold on the previous clock.
Clock &Clock::current()
{
    return *installedClock();
}

// `clock` must not be null, as current() dereferences it.
void Clock::install(std::shared_ptr<Clock> clock)
{
    installedClock() = std::move(clock);
}

void Clock::installSystemClock()
{
    installedClock() = std::make_shared<SystemClock>();
}

QDateTime toDateTime(Clock::TimePoint point)
{
    // Microseconds are cut off here, so now() is coarser than nowPoint().
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(point.time_since_epoch());
    return QDateTime::fromMSecsSinceEpoch(ms.count());
}

Clock::TimePoint toTimePoint(const QDateTime &dateTime)
{
    return Clock::TimePoint(std::chrono::milliseconds(dateTime.toMSecsSinceEpoch()));
}
