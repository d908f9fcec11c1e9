#pragma once

#include "support/logger/log_output.h"
#include "support/time/virtual_clock.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Captures every printed log line.
class LogRecorder : public LogOutput {
public:
    void output(const OutputEvent &event) override { m_lines.append(event.joined()); }

    const QStringList &lines() const { return m_lines; }
    // Lines whose message (after level label) contains `text`.
    QStringList matching(const QString &text) const;
    bool contains(const QString &text) const { return !matching(text).isEmpty(); }
    // Everything logged, one line each: for scans that must not find a secret.
    QString all() const { return m_lines.join(QLatin1Char('\n')); }
    void clear() { m_lines.clear(); }

private:
    QStringList m_lines;
};

// A clean world for one test: an empty registry with a Logger that records, a virtual clock,
// and a data directory of its own. Restores the system clock and empties the registry at the end.
class TestEnvironment {
public:
    explicit TestEnvironment(bool virtualClock = true);
    ~TestEnvironment();

    LogRecorder &log() { return *m_log; }
    VirtualClock &clock();
    QString dataDir() const { return m_dataDir.path(); }

private:
    QTemporaryDir m_dataDir;
    std::shared_ptr<LogRecorder> m_log;
    std::shared_ptr<VirtualClock> m_clock;
    QByteArray m_previousDataDir;
};

// Path of a fixture in tests/data.
QString testDataPath(const QString &relative);
QByteArray readTestData(const QString &relative);
