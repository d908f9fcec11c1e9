/*
 * Supplies real wall time, a monotonic time that clock changes leave alone, and timers driven by
 * Qt's event loop.
 */
#pragma once

#include "support/time/clock.h"

// The production clock: system time and QTimer.
class SystemClock final : public Clock {
public:
    TimePoint nowPoint() const override;
    SteadyPoint steadyNow() const override;
    std::unique_ptr<ScheduledTimer> schedule(Duration interval, bool periodic,
                                             std::function<void()> callback) override;
};
