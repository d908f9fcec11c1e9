#include "core/services/dish_images/fetch_slots.h"

bool FetchSlots::tryTake()
{
    if (m_taken < m_limit) {
        ++m_taken;
        return true;
    }
    return false;
}

void FetchSlots::release()
{
    if (!m_waiters.empty() && m_taken <= m_limit) {
        // The slot passes straight to the next waiter: `taken` stays.
        const std::coroutine_handle<> next = m_waiters.front();
        m_waiters.pop_front();
        next.resume();
        return;
    }
    if (m_taken > 0) {
        --m_taken;
    }
}
