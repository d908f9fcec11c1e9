/*
 * Manages crash reports purely through file names in one folder. A non-empty active file is
 * renamed to a pending name that carries the current time, and sorting by name then gives the
 * order used for listing and for dropping.
 */
#include "support/reporting/crash_report_store.h"

#include <QDateTime>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
const QString kActiveName = QStringLiteral("crash_report.txt");
const QString kPendingPrefix = QStringLiteral("crash_report_pending_");
} // namespace

QString CrashReportStore::activePath() const
{
    return QDir(m_directory).filePath(kActiveName);
}

bool CrashReportStore::takeOverPrevious() const
{
    const QFileInfo active(activePath());
    bool moved = false;
    if (active.exists() && active.size() > 0) {
        QDir dir(m_directory);
        // Times of the system clock make the names sort in the order the crashes happened.
        qint64 stamp = QDateTime::currentMSecsSinceEpoch();
        QString target;
        do {
            // Zero-padding to 15 digits makes name order equal time order: 1741944413000 becomes
            // "001741944413000". A name already taken moves on to the next millisecond.
            target = dir.filePath(kPendingPrefix + QStringLiteral("%1.txt").arg(stamp, 15, 10, QLatin1Char('0')));
            ++stamp;
        } while (QFileInfo::exists(target));
        moved = QFile::rename(active.filePath(), target);
    }
    dropOldest();
    return moved;
}

QStringList CrashReportStore::pendingPaths() const
{
    const QDir dir(m_directory);
    QStringList paths;
    const QStringList names = dir.entryList({kPendingPrefix + QStringLiteral("*.txt")}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        paths.append(dir.filePath(name));
    }
    return paths;
}

void CrashReportStore::dropOldest() const
{
    const QStringList paths = pendingPaths();
    // With 7 pending files and a limit of 5, indexes 0 and 1 are removed, the oldest two.
    for (qsizetype i = 0; i + kMaxPending < paths.size(); ++i) {
        QFile::remove(paths[i]);
    }
}
