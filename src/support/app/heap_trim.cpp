/*
 * Runs the given trim function from a periodic timer between start and stop, counting each run
 * whatever it returns.
 */
#include "support/app/heap_trim.h"

#include "support/app/process_allocator.h"

HeapTrim::HeapTrim(std::function<bool()> trim) : m_trim(trim ? std::move(trim) : std::function<bool()>(&ProcessAllocator::trim))
{
}

void HeapTrim::start()
{
    m_timer.startPeriodic(kPeriod, [this] {
        m_trim();
        ++m_trims;
    });
}

void HeapTrim::stop()
{
    m_timer.cancel();
}
