#pragma once

#include "http/http_route.h"
#include "images/image_generator.h"

#include <QHash>

// Serves the generated pictures as PNG: GET /images/logo.png and /images/<kind>/<key>.png;
// with "?size=WIDTHxHEIGHT" the picture is scaled to cover that size and cut to it (a full
// screen greeting picture for a benchmark, say). Each picture is drawn once and kept; an
// unknown one is 404 (which the screen shows as a failed image), a size it cannot read 400.
class ImageServer : public HttpRoute {
public:
    explicit ImageServer(ImageGenerator generator);

    std::optional<SimulatorReply> handle(const SimulatorRequest &request) override;

    // The PNG bytes of a picture (at `size` when given), nothing when there is no such picture.
    std::optional<QByteArray> png(const QString &kind, const QString &key, std::optional<QSize> size = std::nullopt);
    // "1920x1080" as a size, each side from 1 to 4096; nothing for any other text.
    static std::optional<QSize> sizeFrom(const QString &text);

private:
    ImageGenerator m_generator;
    QHash<QString, QByteArray> m_cache;
};
