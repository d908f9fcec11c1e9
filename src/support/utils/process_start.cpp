#include "support/utils/process_start.h"

#include <QFile>
#include <QList>

#include <ctime>
#include <unistd.h>

std::optional<std::chrono::milliseconds> sinceProcessStart(const QByteArray &procStat, std::chrono::milliseconds sinceBoot,
                                                           long ticksPerSecond)
{
    // "pid (name) state ppid …": the name may hold spaces and parentheses, so the fields are
    // counted from the last ')'. The start time is field 22, the 20th after the name.
    const qsizetype nameEnd = procStat.lastIndexOf(')');
    if (nameEnd < 0 || ticksPerSecond <= 0) {
        return std::nullopt;
    }
    const QList<QByteArray> fields = procStat.mid(nameEnd + 1).simplified().split(' ');
    if (fields.size() < 20) {
        return std::nullopt;
    }
    bool ok = false;
    const qulonglong startTicks = fields.at(19).toULongLong(&ok);
    if (!ok) {
        return std::nullopt;
    }
    const auto startedAt = std::chrono::milliseconds(qint64(startTicks * 1000 / qulonglong(ticksPerSecond)));
    if (startedAt > sinceBoot) {
        return std::nullopt;
    }
    return sinceBoot - startedAt;
}

std::optional<std::chrono::milliseconds> sinceProcessStart()
{
    QFile stat(QStringLiteral("/proc/self/stat"));
    timespec now{};
    if (!stat.open(QIODevice::ReadOnly) || clock_gettime(CLOCK_BOOTTIME, &now) != 0) {
        return std::nullopt;
    }
    const auto sinceBoot = std::chrono::seconds(now.tv_sec) + std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds(now.tv_nsec));
    return sinceProcessStart(stat.readAll(), sinceBoot, sysconf(_SC_CLK_TCK));
}
