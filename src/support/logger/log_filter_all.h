#pragma once

#include "support/logger/log_event.h"

// Lets every event through, trace and debug included.
class LogFilterAll {
public:
    bool shouldLog(const LogEvent &) const { return true; }
};
