/*
 * Answers requests under /images/ with PNG bytes, drawing a picture on first use and serving it
 * from a cache afterwards. handle checks the path, then the method, then the size, and png does
 * the work: cache lookup, drawing, optional scaling, encoding. Paths outside the prefix are left
 * to other routes, but everything under it gets an answer here, if only an error.
 */
#include "images/image_server.h"

#include "support/logger/logger_extension.h"

#include <QBuffer>
#include <QRegularExpression>

ImageServer::ImageServer(ImageGenerator generator) : m_generator(std::move(generator)) {}

std::optional<SimulatorReply> ImageServer::handle(const SimulatorRequest &request)
{
    // "/images/logo.png" fills group 1; "/images/dish/soup.png" fills group 2 with "dish" and
    // group 3 with "soup". The path is already decoded, so a key with an encoded slash does not
    // match.
    static const QRegularExpression path(QStringLiteral("^/images/(?:(logo)|([a-z]+)/([^/]+))\\.png$"));
    if (!request.path.startsWith(QLatin1String("/images/"))) {
        return std::nullopt;
    }
    const auto match = path.match(request.path);
    if (!match.hasMatch()) {
        return SimulatorReply::detail(404, QStringLiteral("Not Found"));
    }
    if (request.method != "GET") {
        return SimulatorReply::detail(405, QStringLiteral("Method Not Allowed"));
    }
    std::optional<QSize> size;
    if (request.query.hasQueryItem(QStringLiteral("size"))) {
        size = sizeFrom(request.query.queryItemValue(QStringLiteral("size")));
        if (!size) {
            return SimulatorReply::detail(400, QStringLiteral("size: WIDTHxHEIGHT, each from 1 to 4096"));
        }
    }
    const bool isLogo = !match.captured(1).isEmpty();
    const auto bytes = png(isLogo ? QStringLiteral("logo") : match.captured(2), isLogo ? QString() : match.captured(3), size);
    // Nothing comes back for an unknown picture and also when encoding fails, so both end as 404.
    if (!bytes) {
        return SimulatorReply::detail(404, QStringLiteral("Not Found"));
    }
    return SimulatorReply::png(*bytes);
}

std::optional<QSize> ImageServer::sizeFrom(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,4})x([0-9]{1,4})$"));
    const auto match = form.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    // Four digits at most keep toInt from overflowing, but still let through 0 and 4097 to 9999,
    // which the range check below turns away.
    const QSize size(match.captured(1).toInt(), match.captured(2).toInt());
    const auto fits = [](int side) { return side >= 1 && side <= 4096; };
    return fits(size.width()) && fits(size.height()) ? std::optional<QSize>(size) : std::nullopt;
}

std::optional<QByteArray> ImageServer::png(const QString &kind, const QString &key, std::optional<QSize> size)
{
    // Each size is cached apart from the unscaled picture: "dish/soup" and "dish/soup@800x600" are
    // two entries.
    const QString cacheKey = kind + QLatin1Char('/') + key +
                             (size ? QStringLiteral("@%1x%2").arg(size->width()).arg(size->height()) : QString());
    const auto cached = m_cache.constFind(cacheKey);
    if (cached != m_cache.constEnd()) {
        return *cached;
    }
    std::optional<QImage> image = m_generator.draw(kind, key);
    if (!image) {
        return std::nullopt;
    }
    if (size && *size != image->size()) {
        // Scaled to cover the size, then cut to it around the middle.
        const QImage covering = image->scaled(*size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        // A 1000x500 picture asked for at 400x400 is first scaled to 800x400, then cut from x =
        // (800 - 400) / 2 = 200, y = 0.
        image = covering.copy(QRect(QPoint((covering.width() - size->width()) / 2, (covering.height() - size->height()) / 2),
                                    *size));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image->save(&buffer, "PNG")) {
        logE(QStringLiteral("Картинка не закодирована [%1]").arg(cacheKey));
        return std::nullopt;
    }
    // Stored only after successful encoding, so a failure is tried again on the next request.
    m_cache.insert(cacheKey, bytes);
    return bytes;
}
