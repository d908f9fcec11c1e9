#include "support/app/app_paths.h"

#include "support/app/private_files.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kFolder = QStringLiteral("guest-screen");

QString overriddenDir()
{
    return qEnvironmentVariable("GUEST_SCREEN_DATA_DIR");
}

// $NAME when it is an absolute path, else the fallback under the home folder (the XDG rule).
QString xdgDir(const char *name, const QString &homeFallback)
{
    const QString value = qEnvironmentVariable(name);
    if (!value.isEmpty() && QDir::isAbsolutePath(value)) {
        return value;
    }
    return QDir::homePath() + homeFallback;
}

// Moves `from` to `to` unless `to` is taken; the line says which.
QString moveEntry(const QString &from, const QString &to)
{
    if (QFileInfo::exists(to)) {
        return QStringLiteral("Old data folder: [%1] kept, [%2] exists already").arg(from, to);
    }
    QDir().mkpath(QFileInfo(to).absolutePath());
    if (!QDir().rename(from, to)) {
        return QStringLiteral("Old data folder: [%1] could not be moved to [%2]").arg(from, to);
    }
    return QStringLiteral("Old data folder: [%1] moved to [%2]").arg(from, to);
}

// Where the image cache and the log file live, without making the folders (the old layout's
// move must find them free).
QString cachePath()
{
    if (!overriddenDir().isEmpty()) {
        return overriddenDir() + QStringLiteral("/cache");
    }
    return xdgDir("XDG_CACHE_HOME", QStringLiteral("/.cache")) + QLatin1Char('/') + kFolder;
}

QString logPath()
{
    if (!overriddenDir().isEmpty()) {
        return overriddenDir() + QStringLiteral("/documents");
    }
    return xdgDir("XDG_STATE_HOME", QStringLiteral("/.local/state")) + QLatin1Char('/') + kFolder;
}

} // namespace

QString AppPaths::dataDir()
{
    const QString overridden = overriddenDir();
    return PrivateFiles::folder(overridden.isEmpty() ? xdgDir("XDG_DATA_HOME", QStringLiteral("/.local/share")) + QLatin1Char('/') + kFolder
                                                     : overridden);
}

QString AppPaths::settingsFile()
{
    return dataDir() + QStringLiteral("/settings.ini");
}

QString AppPaths::documentsDir()
{
    return dataDir() + QStringLiteral("/documents");
}

QString AppPaths::cacheDir()
{
    return PrivateFiles::folder(cachePath());
}

QString AppPaths::logDir()
{
    return PrivateFiles::folder(logPath());
}

QString AppPaths::oldLayoutDir()
{
    return xdgDir("XDG_DATA_HOME", QStringLiteral("/.local/share")) + QLatin1Char('/') + kFolder + QLatin1Char('/') + kFolder;
}

QStringList AppPaths::moveOldLayout()
{
    QStringList lines;
    if (!overriddenDir().isEmpty()) {
        return lines;
    }
    const QString old = oldLayoutDir();
    if (!QFileInfo(old).isDir()) {
        return lines;
    }
    QDir oldDir(old);
    // The log file goes to the state folder, the image cache to the cache folder, the rest to
    // the data folder (which holds the old folder: its entries move one level up).
    const QString oldLog = old + QStringLiteral("/documents/app_logs.txt");
    if (QFileInfo::exists(oldLog)) {
        lines.append(moveEntry(oldLog, logPath() + QStringLiteral("/app_logs.txt")));
    }
    const QString oldCache = old + QStringLiteral("/cache");
    if (QFileInfo(oldCache).isDir()) {
        lines.append(moveEntry(oldCache, cachePath()));
    }
    const QString data = dataDir();
    const auto entries = oldDir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName() == kFolder) {
            continue;
        }
        const QString to = data + QLatin1Char('/') + entry.fileName();
        if (entry.isDir() && QFileInfo(to).isDir()) {
            // A folder of that name exists (documents): its entries one by one.
            const auto inner = QDir(entry.absoluteFilePath()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
            for (const QFileInfo &item : inner) {
                lines.append(moveEntry(item.absoluteFilePath(), to + QLatin1Char('/') + item.fileName()));
            }
            QDir().rmdir(entry.absoluteFilePath());
            continue;
        }
        lines.append(moveEntry(entry.absoluteFilePath(), to));
    }
    if (QDir().rmdir(old)) {
        lines.append(QStringLiteral("Old data folder: [%1] is empty and removed").arg(old));
    }
    return lines;
}
