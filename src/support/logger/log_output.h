#pragma once

#include "support/logger/log_event.h"

// A destination of printed log lines.
class LogOutput {
public:
    virtual ~LogOutput() = default;
    virtual void output(const OutputEvent &event) = 0;
};
