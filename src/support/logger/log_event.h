#pragma once

#include "support/time/clock.h"

#include <QString>
#include <QStringList>

enum class LogLevel { Trace, Debug, Info, Warning, Error, Fatal };

// One call of the logger: what was logged, when, and the error object's text if one was given.
struct LogEvent {
    LogLevel level = LogLevel::Info;
    QString message;
    QString error; // empty when no error object was given
    Clock::TimePoint time;
};

// The printed lines of one event (always one line here) together with the event.
struct OutputEvent {
    QStringList lines;
    LogEvent origin;

    QString joined() const { return lines.join(QLatin1Char('\n')); }
};
