#pragma once

#include "support/logger/log_filter_all.h"
#include "support/logger/log_output.h"
#include "support/logger/support_printer.h"

#include <memory>
#include <vector>

// The leveled logger: every event passes the filter, is printed into one line and goes to each
// output in order. Every line is also written to standard error.
class Logger {
public:
    Logger(LogFilterAll filter, SupportPrinter printer, std::vector<std::shared_ptr<LogOutput>> outputs);

    void log(LogLevel level, const QString &message, const QString &error = {});
    void log(const LogEvent &event);

    const std::vector<std::shared_ptr<LogOutput>> &outputs() const { return m_outputs; }

    // Whether lines are echoed to standard error (on by default; GUEST_SCREEN_LOG_STDERR=0 turns it off).
    static bool echoToStderr();

private:
    LogFilterAll m_filter;
    SupportPrinter m_printer;
    std::vector<std::shared_ptr<LogOutput>> m_outputs;
};
