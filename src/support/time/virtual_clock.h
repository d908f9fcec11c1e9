#pragma once

#include "support/time/clock.h"

#include <cstdint>
#include <vector>

// A clock whose time moves only when it is advanced. Timers fire in order of their due time
// (ties in order of scheduling) while `advance` passes over them, with the clock set to each
// timer's due time as it fires. Timers run on the monotonic time, as QTimer does: a jump of
// the wall clock (`setNow`) neither fires nor delays them.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(TimePoint start = defaultStart());

    TimePoint nowPoint() const override;
    // Moves with `advance`; a jump of the wall clock (`setNow`) leaves it where it is.
    SteadyPoint steadyNow() const override;
    std::unique_ptr<ScheduledTimer> schedule(Duration interval, bool periodic,
                                             std::function<void()> callback) override;

    // Moves time forward by `duration`, firing every timer that falls due on the way.
    void advance(Duration duration);
    // Moves time to `point` (never backwards), firing due timers.
    void advanceTo(TimePoint point);
    // Sets the wall-clock time without firing timers (a clock jump).
    void setNow(TimePoint point);

    int pendingTimers() const;

    static TimePoint defaultStart();

    struct Entry {
        SteadyPoint due;
        Duration interval;
        bool periodic = false;
        bool cancelled = false;
        std::uint64_t sequence = 0;
        std::function<void()> callback;
    };

private:
    std::shared_ptr<Entry> nextDue(SteadyPoint limit);

    // Moves wall and monotonic time forward together, to monotonic `point` when that is later.
    void moveTo(SteadyPoint point);

    TimePoint m_now;
    SteadyPoint m_steady{std::chrono::hours(1000)};
    std::uint64_t m_sequence = 0;
    std::vector<std::shared_ptr<Entry>> m_entries;
};
