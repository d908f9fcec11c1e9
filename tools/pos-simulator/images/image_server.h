#pragma once

#include "http/http_route.h"
#include "images/image_generator.h"

#include <QHash>

// Serves the generated pictures as PNG: GET /images/logo.png and /images/<kind>/<key>.png.
// Each picture is drawn once and kept; an unknown one is 404 (which the screen shows as a
// failed image).
class ImageServer : public HttpRoute {
public:
    explicit ImageServer(ImageGenerator generator);

    std::optional<SimulatorReply> handle(const SimulatorRequest &request) override;

    // The PNG bytes of a picture, nothing when there is no such picture.
    std::optional<QByteArray> png(const QString &kind, const QString &key);

private:
    ImageGenerator m_generator;
    QHash<QString, QByteArray> m_cache;
};
