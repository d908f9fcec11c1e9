#pragma once

#include "support/logger/log_output.h"

#include <QList>

// In-memory ring of the most recent output events, the source of the log viewer. When it holds
// more than `capacity` events it drops the oldest down to capacity × (1 − trimFraction).
class LimitedConsoleOutput : public LogOutput {
public:
    explicit LimitedConsoleOutput(int capacity = 1000, double trimFraction = 0.1);

    void output(const OutputEvent &event) override;

    // A copy of the kept events, oldest first.
    QList<OutputEvent> getCash() const { return m_events; }

    int capacity() const { return m_capacity; }

private:
    int m_capacity;
    double m_trimFraction;
    QList<OutputEvent> m_events;
};
