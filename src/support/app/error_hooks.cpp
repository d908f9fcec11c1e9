#include "support/app/error_hooks.h"

#include "support/di/service_registry.h"
#include "support/logger/limited_file_output.h"
#include "support/logger/logger_extension.h"

#include <QCoreApplication>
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
    if (di::isRegistered<LimitedFileOutput>()) {
        di::get<LimitedFileOutput>()->flush();
    }
}

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // The broker client's own lines go to the developer log (standard error) only.
    if (context.category && qstrcmp(context.category, "AMQP") == 0) {
        const QByteArray line = QByteArrayLiteral("[AMQP]") + message.toUtf8() + '\n';
        std::fwrite(line.constData(), 1, size_t(line.size()), stderr);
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

void ErrorHooks::install()
{
    qInstallMessageHandler(messageHandler);
    std::set_terminate(onTerminate);
}
