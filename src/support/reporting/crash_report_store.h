#pragma once

#include <QString>
#include <QStringList>

// The crash report files in one folder: "crash_report.txt", which the fatal-signal handler of
// the running program writes into, and the reports of earlier runs waiting to be sent,
// "crash_report_pending_<time>.txt", of which the newest few are kept.
class CrashReportStore {
public:
    static constexpr int kMaxPending = 5;

    explicit CrashReportStore(QString directory) : m_directory(std::move(directory)) {}

    const QString &directory() const { return m_directory; }
    QString activePath() const;

    // Moves a report left in the active file by the previous run among the pending ones (an
    // empty file is a run that did not crash) and drops the oldest pending reports beyond
    // kMaxPending. Returns whether a report was moved.
    bool takeOverPrevious() const;

    // Paths of the reports waiting to be sent, oldest first.
    QStringList pendingPaths() const;

private:
    void dropOldest() const;

    QString m_directory;
};
