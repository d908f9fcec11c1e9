/*
 * Runs the built program as a child process in a temporary folder, with an environment cleaned of
 * the caller's settings, and gathers its output, exit code and crash flag. All ways of running it
 * go through start, which takes the environment as it is at that moment, so changes must come
 * before. Output is added to m_out and m_err and not cleared between runs.
 */
#include "program_run.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QtTest>

ProgramRun::ProgramRun()
{
    m_environment = QProcessEnvironment::systemEnvironment();
    // keys() returns a list of its own, so removing entries inside the loop does not disturb it.
    // What is removed would tie the program to the caller's folders, settings or service manager.
    for (const QString &name : m_environment.keys()) {
        if (name.startsWith(QLatin1String("GUEST_SCREEN_")) || name.startsWith(QLatin1String("XDG_"))
            || name == QLatin1String("NOTIFY_SOCKET") || name == QLatin1String("JOURNAL_STREAM")
            || name.startsWith(QLatin1String("WATCHDOG_"))) {
            m_environment.remove(name);
        }
    }
    QDir(m_dir.path()).mkpath(QStringLiteral("home"));
    QDir(m_dir.path()).mkpath(QStringLiteral("data"));
    m_environment.insert(QStringLiteral("HOME"), m_dir.path() + QStringLiteral("/home"));
    m_environment.insert(QStringLiteral("GUEST_SCREEN_DATA_DIR"), m_dir.path() + QStringLiteral("/data"));
    m_environment.insert(QStringLiteral("GUEST_SCREEN_KEYCHAIN"), QStringLiteral("off"));
    // The text form of until searches standard error, so the log has to go there.
    m_environment.insert(QStringLiteral("GUEST_SCREEN_LOG_STDERR"), QStringLiteral("1"));
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
}

QString ProgramRun::writeFile(const QString &name, const QByteArray &content) const
{
    const QString path = m_dir.path() + QLatin1Char('/') + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return {};
    }
    file.write(content);
    return path;
}

bool ProgramRun::start(const QStringList &arguments)
{
    m_process.setProcessEnvironment(m_environment);
    m_process.start(QStringLiteral(GUEST_SCREEN_PROGRAM), arguments);
    return m_process.waitForStarted(10000);
}

void ProgramRun::collect()
{
    m_out += QString::fromUtf8(m_process.readAllStandardOutput());
    m_err += QString::fromUtf8(m_process.readAllStandardError());
}

bool ProgramRun::finish(const QStringList &arguments)
{
    if (!start(arguments)) {
        return false;
    }
    const bool ended = m_process.waitForFinished(60000);
    collect();
    // After a minute without an end the program is killed, and the exit code and crash flag keep
    // their earlier values.
    if (!ended) {
        m_process.kill();
        m_process.waitForFinished();
        return false;
    }
    m_crashed = m_process.exitStatus() == QProcess::CrashExit;
    m_status = m_process.exitCode();
    return true;
}

bool ProgramRun::until(const QStringList &arguments, const QString &text)
{
    // Searches all of m_err and not just the newest piece, so a text that arrives split over two
    // reads is still found.
    return until(arguments, [this, text] { return m_err.contains(text); });
}

bool ProgramRun::until(const QStringList &arguments, const std::function<bool()> &done)
{
    if (!start(arguments)) {
        return false;
    }
    QElapsedTimer waited;
    waited.start();
    bool seen = false;
    // The condition is asked before the state, so it still counts when the program ended right
    // after meeting it.
    while (!(seen = done()) && m_process.state() == QProcess::Running && waited.elapsed() < 60000) {
        m_process.waitForReadyRead(50);
        collect();
    }
    if (m_process.state() == QProcess::Running) {
        m_process.terminate();
        // Twenty seconds for an orderly end, then a kill. A program ended by a signal it does not
        // handle counts as crashed.
        if (!m_process.waitForFinished(20000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    collect();
    m_crashed = m_process.exitStatus() == QProcess::CrashExit;
    m_status = m_process.exitCode();
    return seen;
}

void ProgramRun::stop()
{
    // For a program that has already ended, only the remaining output and its exit code are taken.
    if (m_process.state() == QProcess::Running) {
        m_process.terminate();
        if (!m_process.waitForFinished(20000)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }
    collect();
    m_crashed = m_process.exitStatus() == QProcess::CrashExit;
    m_status = m_process.exitCode();
}
