#pragma once

#include <QString>
#include <QUrl>

// Where an image named in the design configuration (placeholders, avatars, promotion stub) is
// loaded from.
struct DesignImageSource {
    // "qrc:/assets/images/<file>" or a network address.
    QUrl url;
    bool network = false;
    // Drawn as vector graphics (the path ends in ".svg", any case).
    bool svg = false;
};

namespace ToolsDesignImage {
// While the build configuration comes from the configuration server (debug mode) and its URL
// has a host, the path is resolved against "https://<host>" and loaded from the network;
// otherwise it is the asset "assets/images/" followed by the path's last "/" segment.
DesignImageSource resolve(const QString &path);
// The same with the debug source given.
DesignImageSource resolve(const QString &path, bool debugMode, const QString &debugUrl);
} // namespace ToolsDesignImage
