#pragma once

#include "support/time/clock.h"
#include "support/time/timer.h"

#include <chrono>
#include <functional>

// Gives the heaps' free pages back to the system once every `kPeriod` on the program's clock
// (ProcessAllocator::trim), so that memory freed in the middle of a heap does not stay
// resident: under the soak's faults (rebuilt links, decoded and dropped pictures) the main heap
// held a fifth to a third of its 12–14 MB free, and a peak of small blocks (a burst of
// deliveries after a frozen broker) would stay resident for good. A trim of heaps this size
// costs well under a millisecond.
class HeapTrim {
public:
    static constexpr Clock::Duration kPeriod = std::chrono::seconds(60);

    // `trim` gives the memory back; the allocator's by default, another in tests.
    explicit HeapTrim(std::function<bool()> trim = {});

    void start();
    void stop();
    bool isActive() const { return m_timer.isActive(); }
    // Trims so far.
    int trims() const { return m_trims; }

private:
    std::function<bool()> m_trim;
    Timer m_timer;
    int m_trims = 0;
};
