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
    Logger(LogFilterAll filter, SupportPrinter printer, std::vector<std::shared_ptr<LogOutput>> outputs,
           bool echo = true);

    void log(LogLevel level, const QString &message, const QString &error = {});
    void log(const LogEvent &event);

    const std::vector<std::shared_ptr<LogOutput>> &outputs() const { return m_outputs; }

    // Whether lines are echoed to standard error (on by default; GUEST_SCREEN_LOG_STDERR=0 turns it off).
    static bool echoToStderr();
    // Whether standard error is a journald stream ($JOURNAL_STREAM names it, as systemd sets it
    // for a service): then each line carries its syslog priority and no time of its own.
    static bool stderrIsJournal();
    // A line as written to standard error: the printed line, or for the journal "<priority>"
    // (3 error, 4 warning, 6 info, 7 debug and trace, 2 fatal) with the level label and the
    // message, every line of a message of several lines prefixed.
    static QByteArray stderrLine(const OutputEvent &event, bool journal);
    static int journalPriority(LogLevel level);

private:
    LogFilterAll m_filter;
    SupportPrinter m_printer;
    std::vector<std::shared_ptr<LogOutput>> m_outputs;
    bool m_echo = true;
};
