/*
 * Keeps the latest output events in memory, bounded by number and by total characters. Each new
 * event is appended first, then the oldest are dropped.
 */
#include "support/logger/limited_console_output.h"

LimitedConsoleOutput::LimitedConsoleOutput(int capacity, double trimFraction, qsizetype maxCharacters)
    : m_capacity(capacity), m_trimFraction(trimFraction), m_maxCharacters(maxCharacters)
{
}

qsizetype LimitedConsoleOutput::characters(const OutputEvent &event)
{
    qsizetype count = event.origin.message.size() + event.origin.error.size();
    for (const QString &line : event.lines) {
        count += line.size();
    }
    return count;
}

void LimitedConsoleOutput::output(const OutputEvent &event)
{
    m_events.append(event);
    m_characters += characters(event);
    if (m_events.size() > m_capacity) {
        // With capacity 100 and fraction 0.25, the 101st event leaves 75, so trimming is not
        // needed on every call.
        const int keep = int(m_capacity * (1.0 - m_trimFraction));
        dropOldest(m_events.size() - keep);
    }
    qsizetype over = 0;
    qsizetype characters = m_characters;
    // The newest event stays, even when it alone exceeds the limit.
    while (characters > m_maxCharacters && over < m_events.size() - 1) {
        characters -= LimitedConsoleOutput::characters(m_events.at(over));
        ++over;
    }
    dropOldest(over);
}

void LimitedConsoleOutput::dropOldest(qsizetype count)
{
    // Subtract before removing, while the events can still be measured.
    for (qsizetype i = 0; i < count; ++i) {
        m_characters -= characters(m_events.at(i));
    }
    m_events.remove(0, count);
}
