/*
 * Keeps recent events in memory: with the defaults, event 1001 makes it drop the oldest 101 and
 * keep 900.
 */
#include "support/logger/limited_console_output.h"

LimitedConsoleOutput::LimitedConsoleOutput(int capacity, double trimFraction)
    : m_capacity(capacity), m_trimFraction(trimFraction)
{
}

void LimitedConsoleOutput::output(const OutputEvent &event)
{
    m_events.append(event);
    if (m_events.size() > m_capacity) {
        const int keep = int(m_capacity * (1.0 - m_trimFraction));
        m_events.remove(0, m_events.size() - keep);
    }
}
