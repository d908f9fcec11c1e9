#include "support/app/app_assets.h"

#include <QFile>

QString AppAssets::resourcePath(const QString &path)
{
    QString relative = path;
    while (relative.startsWith(QLatin1Char('/'))) {
        relative.remove(0, 1);
    }
    return QStringLiteral(":/") + relative;
}

std::optional<QByteArray> AppAssets::read(const QString &path)
{
    QFile file(resourcePath(path));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

bool AppAssets::exists(const QString &path)
{
    return QFile::exists(resourcePath(path));
}

QString AppAssets::url(const QString &path)
{
    return QStringLiteral("qrc") + resourcePath(path);
}
