#pragma once

#include "support/json/json.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// The pace the tests play the scenarios at: fast enough for a short test, slow enough that the
// screen draws each step.
inline constexpr double kScenarioSpeed = 4;

// One run of the whole system on loopback: the POS simulator playing a scenario against the
// test broker, and the guest screen started as the POS plugin starts it (offscreen, with its
// launch payload, writing a picture after each context). Both programs write their logs to
// files of the run, which the test reads.
class EndToEndRun {
public:
    EndToEndRun();
    ~EndToEndRun();

    // Starts the simulator with its player paused; false (with the reason in error()) when it
    // does not come up.
    bool startSimulator(double speed);
    // The same, playing the scenarios in a loop and issuing tokens that expire after
    // `tokenLifetimeSeconds`.
    bool startSimulator(double speed, bool loop, int tokenLifetimeSeconds);
    // The broker account that the simulator uses and hands the screen, before it starts; by
    // default the test broker's own.
    void setBrokerAccount(const QString &user, const QString &password)
    {
        m_brokerUser = user;
        m_brokerPassword = password;
    }
    // An environment variable for the screen (a setting), before it starts.
    void setScreenEnvironment(const QString &name, const QString &value) { m_screenEnvironment.insert(name, value); }
    bool startScreen();
    // Runs a second copy of the guest screen on the same data folder to its end (at most 30 s);
    // gives its exit code (-1 when it did not end) and what it wrote to standard error.
    int runSecondScreen(QString *standardError);
    // Sends the screen the signal; false when it does not run.
    bool signalScreen(int signal);
    bool screenEnded() const;
    qint64 screenProcessId() const;
    // The screen's queue, once it has logged its terminal id ("" before).
    QString screenQueue() const;
    // Whether the screen wrote a crash report (it died of a fatal signal).
    bool screenCrashed() const;
    QProcess::ExitStatus screenExitStatus() const;
    int screenExitCode() const;

    // The simulator's control endpoints.
    Json status();
    bool control(const QString &action);

    // The creation times of the display contexts the simulator published to the screen's
    // queue, and of those the screen applied, in log order.
    QList<QDateTime> published() const;
    QList<QDateTime> applied() const;

    // The service password the simulator and the screen share (a secret of the run).
    const QString &servicePassword() const { return m_servicePassword; }
    // A file of the screen's data folder (its settings, log file and crash report live there).
    QString dataPath(const QString &name) const { return path(QStringLiteral("data/") + name); }

    QString screenLog() const;
    QString simulatorLog() const;
    QStringList screenshots(const QString &pattern) const;
    QString screenshotPath(const QString &name) const;
    const QString &error() const { return m_error; }

private:
    QString path(const QString &name) const;
    QProcessEnvironment screenProcessEnvironment() const;

    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_simulator;
    std::unique_ptr<QProcess> m_screen;
    QString m_baseUrl;
    QString m_payload;
    QString m_servicePassword;
    QString m_brokerUser;
    QString m_brokerPassword;
    QString m_error;
    QHash<QString, QString> m_screenEnvironment;
};

// Polls `done` every 100 ms (events keep running) until it holds; false after `timeoutMs`.
bool waitFor(const std::function<bool()> &done, int timeoutMs);
// Whether the simulator holds an active subscription of a screen.
bool screenSubscribed(EndToEndRun &run);
