/*
 * Simulates time and timers without waiting. Scheduling stores an entry shared by the clock's list
 * and the returned handle; advancing repeatedly picks the earliest due entry, moves both times to
 * it and runs its callback. Cancelling only flags the entry, and the next search erases flagged
 * ones.
 */
#include "support/time/virtual_clock.h"

#include <algorithm>

namespace {

class VirtualScheduledTimer final : public ScheduledTimer {
public:
    explicit VirtualScheduledTimer(std::shared_ptr<VirtualClock::Entry> entry) : m_entry(std::move(entry)) {}
    ~VirtualScheduledTimer() override { cancel(); }

    void cancel() override
    {
        if (m_entry) {
            m_entry->cancelled = true;
            m_entry.reset();
        }
    }

    bool isActive() const override { return m_entry && !m_entry->cancelled; }

private:
    std::shared_ptr<VirtualClock::Entry> m_entry;
};

} // namespace

VirtualClock::VirtualClock(TimePoint start) : m_now(start) {}

Clock::TimePoint VirtualClock::defaultStart()
{
    // 2025-03-14 09:00:00 UTC: a fixed, ordinary working morning.
    return TimePoint(std::chrono::seconds(1741942800));
}

Clock::TimePoint VirtualClock::nowPoint() const
{
    return m_now;
}

Clock::SteadyPoint VirtualClock::steadyNow() const
{
    return m_steady;
}

void VirtualClock::moveTo(SteadyPoint point)
{
    // A point already passed is ignored, as when a callback has itself advanced the clock beyond
    // it.
    if (point > m_steady) {
        m_now += std::chrono::duration_cast<TimePoint::duration>(point - m_steady);
        m_steady = point;
    }
}

std::unique_ptr<ScheduledTimer> VirtualClock::schedule(Duration interval, bool periodic,
                                                       std::function<void()> callback)
{
    auto entry = std::make_shared<Entry>();
    entry->due = m_steady + std::max(interval, Duration(0));
    // A periodic interval is at least one tick: with zero the entry would stay due at the same
    // instant and advanceTo would never finish.
    entry->interval = std::max(interval, Duration(periodic ? 1 : 0));
    entry->periodic = periodic;
    entry->sequence = ++m_sequence;
    entry->callback = std::move(callback);
    m_entries.push_back(entry);
    return std::make_unique<VirtualScheduledTimer>(entry);
}

std::shared_ptr<VirtualClock::Entry> VirtualClock::nextDue(SteadyPoint limit)
{
    std::erase_if(m_entries, [](const auto &e) { return e->cancelled; });
    std::shared_ptr<Entry> best;
    for (const auto &e : m_entries) {
        if (e->due > limit) {
            continue;
        }
        if (!best || e->due < best->due || (e->due == best->due && e->sequence < best->sequence)) {
            best = e;
        }
    }
    return best;
}

void VirtualClock::advance(Duration duration)
{
    advanceTo(m_now + duration);
}

void VirtualClock::advanceTo(TimePoint point)
{
    // The wall time `point` is this far ahead on the monotonic time too.
    const SteadyPoint limit = m_steady + std::chrono::duration_cast<SteadyPoint::duration>(std::max(point - m_now, TimePoint::duration(0)));
    // Each round searches afresh, so timers added by callbacks count too. A 100 ms periodic timer,
    // advanced 250 ms from its start, fires at 100 and 200; the final move covers the last 50.
    while (auto entry = nextDue(limit)) {
        moveTo(entry->due);
        // Rescheduled or retired before the callback runs, so a callback that advances the clock
        // itself does not fire the same one-shot again.
        if (entry->periodic) {
            entry->due += entry->interval;
            // The new number places the repeat behind timers already waiting for that same
            // instant.
            entry->sequence = ++m_sequence;
        } else {
            entry->cancelled = true;
        }
        auto callback = entry->callback;
        callback();
    }
    moveTo(limit);
}

void VirtualClock::setNow(TimePoint point)
{
    m_now = point;
}

int VirtualClock::pendingTimers() const
{
    return int(std::count_if(m_entries.begin(), m_entries.end(), [](const auto &e) { return !e->cancelled; }));
}
