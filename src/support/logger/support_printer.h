#pragma once

#include "support/logger/log_event.h"

// Turns an event into its one log line:
// "<local time> <level label> <message>[  ERROR: <error>]".
class SupportPrinter {
public:
    QStringList log(const LogEvent &event) const;

    static QString levelLabel(LogLevel level);
    // Local time as "yyyy-MM-dd HH:mm:ss.mmm", followed by three digits of microseconds when
    // they are not zero.
    static QString formatTime(Clock::TimePoint time);
};
