/*
 * Builds the log line by appending time, level label and message in turn, with the error text
 * added last when there is one.
 */
#include "support/logger/support_printer.h"

QString SupportPrinter::levelLabel(LogLevel level)
{
    switch (level) {
    case LogLevel::Trace:
        return QStringLiteral("[T]");
    case LogLevel::Debug:
        return QStringLiteral("[D]");
    case LogLevel::Info:
        return QStringLiteral("[I]");
    case LogLevel::Warning:
        return QStringLiteral("[W]");
    case LogLevel::Error:
        return QStringLiteral("[E]");
    case LogLevel::Fatal:
        return QStringLiteral("[FATAL]");
    }
    // Reached by a value outside the enumerators, which still gets a printable label.
    return QStringLiteral("[?]");
}

QString SupportPrinter::formatTime(Clock::TimePoint time)
{
    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(time.time_since_epoch()).count();
    qint64 millis = micros / 1000;
    qint64 subMicros = micros % 1000;
    // Division truncates toward zero, so times before the epoch leave a negative remainder. For -1
    // microsecond, millis is 0 and the remainder -1; borrowing one millisecond gives -1 and 999,
    // which print as ".999999".
    if (subMicros < 0) {
        subMicros += 1000;
        millis -= 1;
    }
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(millis).toLocalTime();
    QString text = local.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    if (subMicros != 0) {
        text += QStringLiteral("%1").arg(subMicros, 3, 10, QLatin1Char('0'));
    }
    return text;
}

QStringList SupportPrinter::log(const LogEvent &event) const
{
    QString line = formatTime(event.time);
    line += QLatin1Char(' ');
    line += levelLabel(event.level);
    line += QLatin1Char(' ');
    line += event.message;
    if (!event.error.isEmpty()) {
        line += QStringLiteral("  ERROR: ");
        line += event.error;
    }
    return {line};
}
