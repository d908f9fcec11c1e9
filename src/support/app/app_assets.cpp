/*
 * Looks assets up in Qt's resource system, with each lookup going through resourcePath so that
 * leading slashes make no difference.
 */
#include "support/app/app_assets.h"

#include <QFile>
#include <QFileInfo>
#include <QResource>

QString AppAssets::resourcePath(const QString &path)
{
    QString relative = path;
    // Both "/assets/a.txt" and "assets/a.txt" become ":/assets/a.txt".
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

std::optional<QByteArray> AppAssets::view(const QString &path)
{
    const QString location = resourcePath(path);
    if (!QFileInfo(location).isFile()) {
        return std::nullopt;
    }
    const QResource resource(location);
    // Compressed data has no plain bytes to point at, so it is unpacked into an array that owns
    // its memory.
    if (resource.compressionAlgorithm() != QResource::NoCompression) {
        return resource.uncompressedData();
    }
    return QByteArray::fromRawData(reinterpret_cast<const char *>(resource.data()), qsizetype(resource.size()));
}

bool AppAssets::exists(const QString &path)
{
    return QFile::exists(resourcePath(path));
}

QString AppAssets::url(const QString &path)
{
    // The path already starts with ":/", so only the scheme's letters are added.
    return QStringLiteral("qrc") + resourcePath(path);
}
