#include "support/app/app_paths.h"

#include "support/app/private_files.h"

#include <QDir>
#include <QStandardPaths>

QString AppPaths::dataDir()
{
    const QString overridden = qEnvironmentVariable("GUEST_SCREEN_DATA_DIR");
    QString dir = overridden.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                                       : overridden;
    if (dir.isEmpty()) {
        dir = QDir::homePath() + QStringLiteral("/.local/share/guest-screen");
    }
    return PrivateFiles::folder(dir);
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
    return dataDir() + QStringLiteral("/cache");
}
