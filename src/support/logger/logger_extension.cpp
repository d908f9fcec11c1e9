/*
 * Builds the text of a log call on the calling thread, then delivers the event on the
 * application's thread. The caller name comes from a cache of shortened function signatures, the
 * message passes the hiding list, and the time is taken before any hand-over, so a queued event
 * keeps the moment it was logged. Delivery looks up the current logger only when the event
 * arrives, and falls back to one without outputs when none is installed.
 */
#include "support/logger/logger_extension.h"

#include "support/di/current.h"
#include "support/logger/logger.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QThread>

namespace {

// With no application object there is no event loop to queue to, so whichever thread is calling
// counts as the logger's and delivers directly.
bool onLoggerThread()
{
    auto *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

Logger &fallbackLogger()
{
    // It has no outputs, so its events reach only the standard error echo, which the constructor
    // turns on by default.
    static Logger logger(LogFilterAll{}, SupportPrinter{}, {});
    return logger;
}

void deliver(const LogEvent &event)
{
    if (const auto logger = Current<Logger>::get()) {
        logger->log(event);
    } else {
        fallbackLogger().log(event);
    }
}

void dispatch(LogEvent event)
{
    if (onLoggerThread()) {
        deliver(event);
        return;
    }
    // The queued call runs when the application's event loop gets to it, so the event is moved
    // into the lambda: it must outlive this function. Lines logged from one thread keep their
    // order.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [event = std::move(event)] { deliver(event); }, Qt::QueuedConnection);
}

// Keyed by the pointer, not the text, so a hit costs no string comparison. This needs signatures
// that live as long as the program, as those of std::source_location do; the same text at two
// addresses just makes two entries.
const QString &cachedCaller(const char *signature)
{
    static QMutex mutex;
    static QHash<const char *, QString> cache;
    QMutexLocker lock(&mutex);
    auto it = cache.find(signature);
    if (it == cache.end()) {
        it = cache.insert(signature, LoggerTools::callerName(signature));
    }
    return *it;
}

void logWithCaller(LogLevel level, const QString &message, const QString &error, const std::source_location &where)
{
    QString text = QLatin1Char('[') + cachedCaller(where.function_name()) + QStringLiteral("] ")
        + LoggerTools::modifyLogMessage(message);
    dispatch(LogEvent{level, std::move(text), error, Clock::current().nowPoint()});
}

// Removes every bracketed part "<...>" or "(...)" of `text` that starts at `open`.
int matchingClose(const QString &text, int open, QChar openChar, QChar closeChar)
{
    // Nested brackets raise the depth, so for "<A<B>>" the index of the last ">" is returned.
    // Without a match the last index is returned, which ends the caller's scan.
    int depth = 0;
    for (int i = open; i < text.size(); ++i) {
        if (text[i] == openChar) {
            ++depth;
        } else if (text[i] == closeChar) {
            if (--depth == 0) {
                return i;
            }
        }
    }
    return int(text.size()) - 1;
}

} // namespace

QStringList &LoggerTools::hideLogsWithThisText()
{
    static QStringList texts;
    return texts;
}

QString LoggerTools::modifyLogMessage(const QString &message)
{
    // With nothing to hide, the usual case, the message is returned without being lower-cased.
    const auto &hidden = hideLogsWithThisText();
    if (hidden.isEmpty()) {
        return message;
    }
    const QString lower = message.toLower();
    for (const QString &text : hidden) {
        if (lower.contains(text.toLower())) {
            // The first matching entry in list order is named, so the notice tells which text hid
            // the message, while the message itself is dropped.
            return QStringLiteral("HIDED BY LoggerTools.collapseLogsWithThisText key[%1]").arg(text);
        }
    }
    return message;
}

// Cuts the signature down in steps, then joins the last two name parts: "QList<int>
// a::Foo::bar(int) const" loses "<int>", is cleared at the space, stops at "(" with "a::Foo::bar"
// and gives "Foo.bar". A free function such as "int main()" gives just "main".
QString LoggerTools::callerName(const char *functionSignature)
{
    QString text = QString::fromUtf8(functionSignature);
    // "T f() [with T = int]": drop the template argument list.
    if (const int with = int(text.indexOf(QStringLiteral(" [with "))); with >= 0) {
        text.truncate(with);
    }
    // "G::g()::<lambda()>": a lambda counts as its enclosing function.
    if (const int lambda = int(text.indexOf(QStringLiteral("::<lambda"))); lambda >= 0) {
        text.truncate(lambda);
    }
    // Remove template arguments and the parameter list, keeping the qualified name.
    QString name;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('<')) {
            // "operator<" and friends are rare enough; everything else is a template list.
            i = matchingClose(text, i, QLatin1Char('<'), QLatin1Char('>'));
        } else if (c == QLatin1Char('(')) {
            // Stopping here also keeps a trailing "const" from clearing the name at its space.
            break;
        } else if (c == QLatin1Char(' ')) {
            name.clear(); // what came before was the return type or a specifier
        } else {
            name += c;
        }
    }
    const QStringList parts = name.split(QStringLiteral("::"), Qt::SkipEmptyParts);
    if (parts.isEmpty()) {
        return {};
    }
    if (parts.size() == 1) {
        return parts.first();
    }
    return parts[parts.size() - 2] + QLatin1Char('.') + parts.last();
}

// Logs the message as given, with neither a caller prefix nor the hiding list applied.
void writeLog(LogLevel level, const QString &message, const QString &error)
{
    dispatch(LogEvent{level, message, error, Clock::current().nowPoint()});
}

void logT(const QString &message, std::source_location where)
{
    logWithCaller(LogLevel::Trace, message, {}, where);
}

void logD(const QString &message, std::source_location where)
{
    logWithCaller(LogLevel::Debug, message, {}, where);
}

void logI(const QString &message, std::source_location where)
{
    logWithCaller(LogLevel::Info, message, {}, where);
}

void logW(const QString &message, std::source_location where)
{
    logWithCaller(LogLevel::Warning, message, {}, where);
}

void logE(const QString &message, std::source_location where)
{
    logWithCaller(LogLevel::Error, message, {}, where);
}

void logE(const QString &message, const QString &error, std::source_location where)
{
    logWithCaller(LogLevel::Error, message, error, where);
}

void logE(const QString &message, const std::exception &error, std::source_location where)
{
    logWithCaller(LogLevel::Error, message, QString::fromUtf8(error.what()), where);
}

void TaggedLogger::info(const QString &tag, const QString &text)
{
    // The hiding list is applied here because writeLog does not do it, and only to the text, so
    // the tag stays visible even when the text is replaced.
    writeLog(LogLevel::Info, tag + QLatin1Char(' ') + LoggerTools::modifyLogMessage(text));
}

void TaggedLogger::error(const QString &tag, const QString &text)
{
    writeLog(LogLevel::Error, tag + QLatin1Char(' ') + LoggerTools::modifyLogMessage(text));
}
