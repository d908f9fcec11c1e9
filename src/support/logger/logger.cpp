/*
 * Filters an event, has the printer turn it into text, then echoes that text to standard error and
 * hands it to the outputs; a rejected event stops before printing.
 */
#include "support/logger/logger.h"

#include <cstdio>

Logger::Logger(LogFilterAll filter, SupportPrinter printer, std::vector<std::shared_ptr<LogOutput>> outputs)
    : m_filter(filter), m_printer(printer), m_outputs(std::move(outputs))
{
}

bool Logger::echoToStderr()
{
    // Read once, at the first call, so later changes to the variable have no effect; when it is
    // unset, the echo stays on.
    static const bool echo = qEnvironmentVariable("GUEST_SCREEN_LOG_STDERR") != QLatin1String("0");
    return echo;
}

void Logger::log(LogLevel level, const QString &message, const QString &error)
{
    log(LogEvent{level, message, error, Clock::current().nowPoint()});
}

void Logger::log(const LogEvent &event)
{
    if (!m_filter.shouldLog(event)) {
        return;
    }
    OutputEvent output{m_printer.log(event), event};
    if (echoToStderr()) {
        const QByteArray text = output.joined().toUtf8();
        std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
        std::fputc('\n', stderr);
    }
    // An output may rebuild the logger while it runs: walk a copy of the list.
    const auto outputs = m_outputs;
    for (const auto &out : outputs) {
        out->output(output);
    }
}
