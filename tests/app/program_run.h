#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// The built program, run as an integrator runs it: its own data, settings and home folders,
// offscreen, its log on standard error. `finish` waits for the program to end by itself;
// `until` waits for a text in its standard error and then ends it with SIGTERM.
class ProgramRun {
public:
    ProgramRun();

    QProcessEnvironment &environment() { return m_environment; }
    QString dir() const { return m_dir.path(); }
    // Writes `content` to a file in the run's folder and returns its path.
    QString writeFile(const QString &name, const QByteArray &content) const;

    bool finish(const QStringList &arguments);
    bool until(const QStringList &arguments, const QString &text);
    // Runs until `done` says so (asked about every 50 ms and whenever the program writes), then
    // ends the program with SIGTERM. False when the program ended first or a minute passed.
    bool until(const QStringList &arguments, const std::function<bool()> &done);

    // The program started and left running, for a test that talks to it; `stop` ends it with
    // SIGTERM.
    bool launch(const QStringList &arguments) { return start(arguments); }
    void stop();
    bool isRunning() const { return m_process.state() == QProcess::Running; }

    int exitStatus() const { return m_status; }
    bool crashed() const { return m_crashed; }
    QString out() const { return m_out; }
    QString err() const { return m_err; }

private:
    bool start(const QStringList &arguments);
    void collect();

    QTemporaryDir m_dir;
    QProcessEnvironment m_environment;
    QProcess m_process;
    int m_status = -1;
    bool m_crashed = false;
    QString m_out;
    QString m_err;
};
