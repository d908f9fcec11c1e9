#pragma once

#include "support/logger/log_event.h"

#include <QString>
#include <QStringList>

#include <exception>
#include <source_location>

// The application's logging operations. Each line starts with the calling function as
// "[Class.method] ", taken from the call site. Any thread may log; lines logged on another
// thread are handed to the UI thread and logged there in order.
void logT(const QString &message, std::source_location where = std::source_location::current());
void logD(const QString &message, std::source_location where = std::source_location::current());
void logI(const QString &message, std::source_location where = std::source_location::current());
void logW(const QString &message, std::source_location where = std::source_location::current());
void logE(const QString &message, std::source_location where = std::source_location::current());
void logE(const QString &message, const QString &error,
          std::source_location where = std::source_location::current());
void logE(const QString &message, const std::exception &error,
          std::source_location where = std::source_location::current());

// Logging with a fixed tag in place of the caller: "<tag> <text>".
namespace TaggedLogger {
void info(const QString &tag, const QString &text);
void error(const QString &tag, const QString &text);
} // namespace TaggedLogger

namespace LoggerTools {
// Messages containing one of these texts (case-insensitive) are replaced by a notice.
QStringList &hideLogsWithThisText();
QString modifyLogMessage(const QString &message);
// "Class.method" from a compiler's function signature, lambdas named after their function.
QString callerName(const char *functionSignature);
} // namespace LoggerTools

// Writes one event through the process's Logger (`Current<Logger>`, installed by the support
// registration), or to standard error while there is none.
void writeLog(LogLevel level, const QString &message, const QString &error = {});
