/*
 * Answers picture requests from a cache of encoded PNGs and draws on a miss. handle() splits the
 * path into kind and key and passes them to png(), which fills the cache; a path outside /images/
 * is left unanswered with an empty optional. Entries are not dropped.
 */
#include "images/image_server.h"

#include "support/logger/logger_extension.h"

#include <QBuffer>
#include <QRegularExpression>

ImageServer::ImageServer(ImageGenerator generator) : m_generator(std::move(generator)) {}

std::optional<SimulatorReply> ImageServer::handle(const SimulatorRequest &request)
{
    // Group 1 matches only the logo, which has no key; groups 2 and 3 hold kind and key, so
    // "/images/dish/soup.png" gives "dish" and "soup".
    static const QRegularExpression path(QStringLiteral("^/images/(?:(logo)|([a-z]+)/([^/]+))\\.png$"));
    if (!request.path.startsWith(QLatin1String("/images/"))) {
        return std::nullopt;
    }
    const auto match = path.match(request.path);
    if (!match.hasMatch()) {
        return SimulatorReply::detail(404, QStringLiteral("Not Found"));
    }
    // The path is checked first, so a malformed one gets 404 whatever its method.
    if (request.method != "GET") {
        return SimulatorReply::detail(405, QStringLiteral("Method Not Allowed"));
    }
    const bool isLogo = !match.captured(1).isEmpty();
    const auto bytes = png(isLogo ? QStringLiteral("logo") : match.captured(2), isLogo ? QString() : match.captured(3));
    if (!bytes) {
        return SimulatorReply::detail(404, QStringLiteral("Not Found"));
    }
    return SimulatorReply::png(*bytes);
}

std::optional<QByteArray> ImageServer::png(const QString &kind, const QString &key)
{
    const QString cacheKey = kind + QLatin1Char('/') + key;
    const auto cached = m_cache.constFind(cacheKey);
    if (cached != m_cache.constEnd()) {
        return *cached;
    }
    const std::optional<QImage> image = m_generator.draw(kind, key);
    if (!image) {
        return std::nullopt;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image->save(&buffer, "PNG")) {
        logE(QStringLiteral("Картинка не закодирована [%1]").arg(cacheKey));
        return std::nullopt;
    }
    // Only encoded pictures are stored; a failed lookup is tried again on the next request.
    m_cache.insert(cacheKey, bytes);
    return bytes;
}
