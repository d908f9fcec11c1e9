/*
 * Runs a callback periodically on a timer it can restart or stop, and passes itself along so that
 * a tick can reach cancel().
 */
#include "support/utils/utils_timer.h"

UtilsTimer::UtilsTimer(Clock::Duration period, Callback callback)
    : m_period(period), m_callback(std::move(callback))
{
}

void UtilsTimer::start()
{
    m_timer.cancel();
    m_timer.startPeriodic(m_period, [this] { m_callback(*this); });
}

void UtilsTimer::cancel()
{
    m_timer.cancel();
}
