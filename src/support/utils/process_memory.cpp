/*
 * Reads the kernel's page counts for this process and converts the resident one to bytes.
 */
#include "support/utils/process_memory.h"

#include <QFile>
#include <QList>

#include <unistd.h>

std::optional<qint64> residentMemoryBytes(const QByteArray &statm, long pageSize)
{
    // "size resident shared text lib data dt", in pages.
    const QList<QByteArray> fields = statm.trimmed().split(' ');
    // Empty text splits into one field and ends here, as does a page size of -1 from a failed
    // sysconf.
    if (fields.size() < 2 || pageSize <= 0) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 pages = fields.at(1).toLongLong(&ok);
    if (!ok || pages < 0) {
        return std::nullopt;
    }
    // 1200 pages of 4096 bytes give 4915200.
    return pages * pageSize;
}

std::optional<qint64> residentMemoryBytes()
{
    QFile file(QStringLiteral("/proc/self/statm"));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return residentMemoryBytes(file.readAll(), sysconf(_SC_PAGESIZE));
}
