/*
 * Starts the built program as a child process with a controlled environment, waits for it to end
 * and returns its exit code with both output streams as text. A second helper reads a whole file,
 * for checking what such a run wrote.
 */
#include "designer_run.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

namespace {
const QString kProgram = QStringLiteral(GUEST_SCREEN_PROGRAM);
}

// The program as a designer runs it, offscreen, with `arguments`.
Run runProgram(const QStringList &arguments, const QString &home)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // No settings file of the machine is read.
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    // A value inherited from the caller's shell would otherwise reach the program.
    environment.remove(QStringLiteral("GUEST_SCREEN_DATA_DIR"));
    process.setProcessEnvironment(environment);
    process.start(kProgram, arguments);
    Run run;
    // waitForFinished also returns false when the program could not be started; in both cases the
    // status keeps its default of -1.
    if (!process.waitForFinished(240000)) {
        process.kill();
        process.waitForFinished();
        run.errors = QStringLiteral("the program did not end");
        return run;
    }
    // A crash has no meaningful exit code, so it is reported as -1, which no test can mistake for
    // 0, 1 or 2.
    run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}


QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
