#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The application's assets, compiled into the program. Paths are written as in the asset
// folder: "assets/translate.txt".
namespace AppAssets {
// The asset's bytes; nothing when there is no such asset.
std::optional<QByteArray> read(const QString &path);
// The same bytes without a copy where the program holds them uncompressed: the array points
// into the program's own data, which lives as long as the process. For large assets kept for
// the whole run (fonts).
std::optional<QByteArray> view(const QString &path);
bool exists(const QString &path);
// A URL that QML and Qt image loaders accept for the asset ("qrc:/assets/...").
QString url(const QString &path);
// The resource path ":/assets/..." for Qt file APIs.
QString resourcePath(const QString &path);
} // namespace AppAssets
