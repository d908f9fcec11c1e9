#pragma once

#include "counting_relay.h"

#include <QHash>
#include <QList>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// A restaurant chain on one broker: the POS simulator's backend and plugin on N POS terminals,
// and N guest screens as the programs they are (offscreen, software drawing), each with its own
// data folder, terminal id and launch payload, all sent to one private broker through a relay
// that counts their connection attempts. It drives the faults a chain meets (the broker's
// application restarted, every connection closed at once) and measures from the programs' logs
// how the fleet comes back. Used by the fleet benchmark and by its short form under the soak
// label.
class FleetRun {
public:
    struct Options {
        int screens = 100;
        // Whether the screens spread their retries (the benchmark compares both).
        bool jitter = true;
        // The broker node's folder (tests/broker/rabbitmq-node start DIR).
        QString brokerDir;
        // Screens started per second.
        int startsPerSecond = 10;
    };

    // Peak requests in one second at the backend and connection attempts at the broker's port,
    // and their totals, in a span of time.
    struct Rates {
        int peakTokens = 0;
        int peakConnects = 0;
        int peakSubscribes = 0;
        int peakBrokerAttempts = 0;
        int tokens = 0;
        int connects = 0;
        int subscribes = 0;
        int brokerAttempts = 0;
    };

    // What a fault did to the fleet, each time from the fault's start.
    struct Recovery {
        // Per screen that came back: until it was subscribed again and showed the context
        // published after the fault.
        QList<qint64> backMs;
        // Screens that did not come back in time.
        int missing = 0;
        // Until the last screen came back: from the fault's start, and from the moment the
        // broker listened again (the same for a fault that leaves it listening).
        Rates fromFault;
        Rates afterBrokerBack;
    };

    explicit FleetRun(Options options);
    ~FleetRun();
    FleetRun(const FleetRun &) = delete;
    FleetRun &operator=(const FleetRun &) = delete;

    // Starts the relay, the simulator (its player paused) and the screens, and waits until
    // every screen has subscribed and its consumer is open; false with error() when not.
    bool start(int timeoutMs);
    // Plays the next step that carries a context; the moment (ms since the epoch) before it.
    std::optional<qint64> publishNext();
    // Per screen: from the creation of the context last published to its application; screens
    // that did not get it by queue are left out.
    QList<qint64> publishToApplied(int timeoutMs);

    // The broker application stopped for `downSeconds`, then started again.
    Recovery restartBroker(int downSeconds, int timeoutMs);
    // The broker closes every connection at once.
    Recovery closeAllConnections(int timeoutMs);

    // Proportional set size of each screen, in kB.
    QList<qint64> pssKb() const;
    // CPU time the whole fleet takes over `ms` of wall time, in percent of one core.
    double cpuPercent(int ms) const;

    int screenCount() const { return m_options.screens; }
    // Screens that ended (crashed or quit) so far.
    int endedScreens() const;
    QString screenLog(int index) const;
    QString simulatorLog() const;
    const QString &error() const { return m_error; }

private:
    bool startSimulator();
    bool startScreen(int index);
    bool ctl(const QStringList &arguments);
    Recovery measure(qint64 startedAt, qint64 brokerBackAt, qsizetype logFrom, int timeoutMs);
    // The creation times (ms) of the contexts last published, per screen terminal id.
    QHash<QString, qint64> publishedContexts() const;
    std::optional<qint64> appliedAt(int index, qint64 createdAt) const;
    // Terminal id of each screen (once it logged it).
    QString terminalId(int index) const;
    QString path(const QString &name) const { return m_dir.filePath(name); }

    Options m_options;
    QTemporaryDir m_dir;
    std::unique_ptr<CountingRelay> m_relay;
    std::unique_ptr<QProcess> m_simulator;
    QList<std::shared_ptr<QProcess>> m_screens;
    mutable QHash<int, QString> m_terminalIds;
    QString m_baseUrl;
    QString m_servicePassword;
    QString m_error;
    // Where the last published step's lines begin and end in the simulator's log.
    qsizetype m_publishFrom = 0;
    qsizetype m_publishUntil = 0;
};
