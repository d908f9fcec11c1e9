#include "support/app/error_hooks.h"

#include "support/di/current.h"
#include "support/logger/limited_file_output.h"
#include "support/logger/logger_extension.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QThread>
#include <QtGlobal>

#include <cstdio>
#include <exception>

namespace {

// The log file is written on a thread of its own: before the program ends on an error, the
// lines queued so far (the error's among them) are written. Only on the application's thread,
// where log lines are delivered at once and the registry may be read; a line logged on another
// thread is on its way to that thread and does not reach the file before the end anyway.
void flushLogFile()
{
    const auto *app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread()) {
        return;
    }
    if (const auto file = Current<LimitedFileOutput>::get()) {
        file->flush();
    }
}

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The broker client's own lines: through the logger like every other line (time, level,
    // the ring, the file, the log server), without terminal colour codes.
    if (context.category && qstrcmp(context.category, "AMQP") == 0) {
        writeLog(ErrorHooks::levelOf(type), QStringLiteral("[AMQP]") + ErrorHooks::withoutTerminalCodes(message));
        return;
    }
    QString text = message;
    if (context.file) {
        text += QStringLiteral(" (%1:%2)").arg(QString::fromUtf8(context.file)).arg(context.line);
    }
    switch (type) {
    case QtDebugMsg:
        writeLog(LogLevel::Debug, QStringLiteral("[Qt] ") + text);
        break;
    case QtInfoMsg:
        writeLog(LogLevel::Info, QStringLiteral("[Qt] ") + text);
        break;
    case QtWarningMsg:
        writeLog(LogLevel::Warning, QStringLiteral("[Qt] ") + text);
        break;
    case QtCriticalMsg:
        writeLog(LogLevel::Error, QStringLiteral("Unhandled error: ") + text);
        break;
    case QtFatalMsg:
        writeLog(LogLevel::Fatal, QStringLiteral("Unhandled error: ") + text);
        flushLogFile(); // Qt ends the program next
        break;
    }
}

void onTerminate()
{
    QString what = QStringLiteral("unknown exception");
    if (auto current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception &error) {
            what = QString::fromUtf8(error.what());
        } catch (...) {
        }
    }
    writeLog(LogLevel::Fatal, QStringLiteral("Unhandled error: ") + what);
    flushLogFile();
    std::abort();
}

} // namespace

LogLevel ErrorHooks::levelOf(QtMsgType type)
{
    switch (type) {
    case QtDebugMsg:
        return LogLevel::Debug;
    case QtInfoMsg:
        return LogLevel::Info;
    case QtWarningMsg:
        return LogLevel::Warning;
    case QtCriticalMsg:
        return LogLevel::Error;
    case QtFatalMsg:
        return LogLevel::Fatal;
    }
    return LogLevel::Info;
}

QString ErrorHooks::withoutTerminalCodes(const QString &text)
{
    static const QRegularExpression codes(QStringLiteral("\x1b\\[[0-9;?]*[A-Za-z]"));
    QString clean = text;
    clean.remove(codes);
    return clean;
}

void ErrorHooks::install()
{
    qInstallMessageHandler(messageHandler);
    std::set_terminate(onTerminate);
}
