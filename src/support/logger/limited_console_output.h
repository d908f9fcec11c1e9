#pragma once

#include "support/logger/log_output.h"

#include <QList>

// In-memory ring of the most recent output events, the source of the log viewer. When it holds
// more than `capacity` events it drops the oldest down to capacity × (1 − trimFraction). Lines
// are kept whole, but the ring also holds at most `maxCharacters` characters (its lines and the
// events' own texts together, 2 M by default, some 8 MB): a burst of long lines (whole contexts
// or response bodies, tens of kilobytes each) drops the oldest events sooner, so that a thousand
// of them never stay resident. The newest event is always kept.
class LimitedConsoleOutput : public LogOutput {
public:
    static constexpr qsizetype kMaxCharacters = 2 * 1024 * 1024;

    explicit LimitedConsoleOutput(int capacity = 1000, double trimFraction = 0.1,
                                  qsizetype maxCharacters = kMaxCharacters);

    void output(const OutputEvent &event) override;

    // A copy of the kept events, oldest first.
    QList<OutputEvent> getCash() const { return m_events; }

    int capacity() const { return m_capacity; }
    // The characters the kept events hold (see characters()).
    qsizetype heldCharacters() const { return m_characters; }
    // What one event holds: its printed lines and its message and error.
    static qsizetype characters(const OutputEvent &event);

private:
    void dropOldest(qsizetype count);

    int m_capacity;
    double m_trimFraction;
    qsizetype m_maxCharacters;
    qsizetype m_characters = 0;
    QList<OutputEvent> m_events;
};
