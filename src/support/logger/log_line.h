#pragma once

#include "support/logger/log_event.h"
#include "support/logger/logger_extension.h"

#include <QString>

#include <source_location>

// One line that a decision wants logged: the service that acts on the decision writes it, so
// that the line carries the service's own caller name.
struct LogLine {
    LogLevel level = LogLevel::Info;
    QString text;

    bool operator==(const LogLine &other) const = default;
};

// Logs `line` at its level, named after the calling function.
inline void logLine(const LogLine &line, std::source_location where = std::source_location::current())
{
    switch (line.level) {
    case LogLevel::Trace:
        logT(line.text, where);
        break;
    case LogLevel::Debug:
        logD(line.text, where);
        break;
    case LogLevel::Info:
        logI(line.text, where);
        break;
    case LogLevel::Warning:
        logW(line.text, where);
        break;
    case LogLevel::Error:
    case LogLevel::Fatal:
        logE(line.text, where);
        break;
    }
}
