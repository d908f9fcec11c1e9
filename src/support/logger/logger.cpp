/*
 * Takes an event through a fixed path: the filter decides, the printer makes the line, standard
 * error gets its echo, then the outputs receive the same printed event in list order. The echo
 * comes first, so a line has already gone to standard error when an output runs. Whether to echo,
 * and in which format, is settled once per process and shared by all loggers.
 */
#include "support/logger/logger.h"

#include <cstdio>

#include <sys/stat.h>
#include <unistd.h>

Logger::Logger(LogFilterAll filter, SupportPrinter printer, std::vector<std::shared_ptr<LogOutput>> outputs, bool echo)
    : m_filter(filter), m_printer(printer), m_outputs(std::move(outputs)), m_echo(echo)
{
}

bool Logger::stderrIsJournal()
{
    // Evaluated once, at the first call, so a later redirection of standard error goes unnoticed.
    // Without the variable the split does not give two parts and the answer is false.
    static const bool journal = [] {
        // "device:inode" of the stream systemd connected; standard error may have been
        // redirected since (a child of the service, a shell), so it must still be that one.
        const QList<QByteArray> parts = qgetenv("JOURNAL_STREAM").split(':');
        struct stat status {};
        if (parts.size() != 2 || ::fstat(STDERR_FILENO, &status) != 0) {
            return false;
        }
        // Text that is not a number converts to 0; the flags keep it from matching a real 0.
        bool deviceOk = false;
        bool inodeOk = false;
        const qulonglong device = parts[0].toULongLong(&deviceOk);
        const qulonglong inode = parts[1].toULongLong(&inodeOk);
        return deviceOk && inodeOk && device == qulonglong(status.st_dev) && inode == qulonglong(status.st_ino);
    }();
    return journal;
}

int Logger::journalPriority(LogLevel level)
{
    switch (level) {
    case LogLevel::Trace:
    case LogLevel::Debug:
        return 7;
    case LogLevel::Info:
        return 6;
    case LogLevel::Warning:
        return 4;
    case LogLevel::Error:
        return 3;
    case LogLevel::Fatal:
        return 2;
    }
    // Reached only by a value outside the enum, which then counts as info.
    return 6;
}

QByteArray Logger::stderrLine(const OutputEvent &event, bool journal)
{
    if (!journal) {
        return event.joined().toUtf8() + '\n';
    }
    QString text = SupportPrinter::levelLabel(event.origin.level) + QLatin1Char(' ') + event.origin.message;
    if (!event.origin.error.isEmpty()) {
        text += QStringLiteral("  ERROR: ") + event.origin.error;
    }
    const QByteArray prefix = '<' + QByteArray::number(journalPriority(event.origin.level)) + '>';
    // The journal reads a priority per line, so an error message "a\nb" becomes two prefixed
    // lines, "<3>" before each, and only the first carries the level label.
    QByteArray line;
    for (const QString &part : text.split(QLatin1Char('\n'))) {
        line += prefix + part.toUtf8() + '\n';
    }
    return line;
}

bool Logger::echoToStderr()
{
    // Read once. Only the exact value "0" turns the echo off; an unset variable or "false" leaves
    // it on.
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
    if (m_echo && echoToStderr()) {
        const QByteArray text = stderrLine(output, stderrIsJournal());
        std::fwrite(text.constData(), 1, size_t(text.size()), stderr);
    }
    // An output may rebuild the logger while it runs: walk a copy of the list.
    const auto outputs = m_outputs;
    for (const auto &out : outputs) {
        out->output(output);
    }
}
