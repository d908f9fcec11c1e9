/*
 * Finds the card colour of a dish and hands out its picture as bytes or decoded pixels.
 * getDecodedImage goes through getImageFile, which waits for a slot and then has fetch read the
 * cache or download; fetch also takes the corner colour and posts the event, after which getColor
 * can answer for that address. The colours in m_colors belong to the mode in m_mode, so getColor,
 * getImageFile and getDecodedImage each run checkDesign first.
 */
#include "core/services/service_dish_images.h"

#include "quorel/services/service_quorel_design.h"
#include "core/models/events.h"
#include "support/di/service_registry.h"
#include "support/events/tools_event_bus.h"
#include "support/images/image_decoding_pool.h"
#include "support/images/picture_decoding.h"
#include "support/logger/logger_extension.h"
#include "support/time/clock.h"
#include "support/tools/tools_mapper.h"

#include <QCoroFuture>
#include <QImage>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

bool isDefaultMode(const std::optional<QString> &mode)
{
    return !mode || mode->isEmpty() || *mode == QLatin1String("default");
}

ImageRequestHeaders acceptHeaders()
{
    return {{QByteArray("Accept"), ServiceDishImages::acceptHeader}};
}

// Decodes a picture at its size for `bound`. As stored, not turned: its corner colour is read
// from the stored pixels too.
QImage decodeForBound(const QByteArray &bytes, const QSize &bound)
{
    return PictureDecoding::decode(bytes, false, [bound](const QSize &source) { return ServiceDishImages::decodedSize(source, bound); });
}

// The key of a decoded picture: its bound and address.
QString decodedKey(const QString &url, const QSize &bound)
{
    // The address goes in last: a later arg() would take a percent escape in it, such as the %2 of
    // %2F, for a place marker.
    return QStringLiteral("%1x%2 %3").arg(bound.width()).arg(bound.height()).arg(url);
}

} // namespace

ServiceDishImages::ServiceDishImages(std::shared_ptr<ImageFileCache> cache, std::shared_ptr<ServiceQuorelDesign> design,
                                     std::shared_ptr<ToolsEventBus> events, int concurrentFetches, QObject *parent)
    : QObject(parent),
      m_cache(std::move(cache)),
      m_design(std::move(design)),
      m_events(std::move(events)),
      m_slots(concurrentFetches)
{
}

int ServiceDishImages::readConcurrentFetches(const std::optional<QString> &stored)
{
    bool ok = false;
    // ok stays false for a missing setting and for text that is no int, so " 4 " gives 4 while
    // "0", "-2" and "abc" fall back to the default.
    const int value = stored ? stored->trimmed().toInt(&ok) : 0;
    return ok && value > 0 ? value : defaultConcurrentFetches;
}

std::optional<ServiceDishImages::Corner> ServiceDishImages::cornerOf(const std::optional<QString> &mode)
{
    if (mode == QStringLiteral("color_left")) {
        return Corner::left;
    }
    if (mode == QStringLiteral("color_right")) {
        return Corner::right;
    }
    return std::nullopt;
}

std::optional<QColor> ServiceDishImages::fixedColorOf(const std::optional<QString> &mode)
{
    if (isDefaultMode(mode) || cornerOf(mode)) {
        return std::nullopt;
    }
    try {
        const QColor color = ToolsMapper::asColor(*mode);
        return color.isValid() ? std::optional(color) : std::nullopt;
    } catch (const std::invalid_argument &) {
        // A text that is no colour gives none.
        return std::nullopt;
    }
}

QSize ServiceDishImages::decodedSize(const QSize &source, const QSize &bound)
{
    // QSize() is -1 by -1, so the default bound leaves here with the full size. An empty source
    // leaves here too, before the divisions below could divide by zero.
    if (source.isEmpty() || bound.width() <= 0 || bound.height() < 0) {
        return source;
    }
    // The larger ratio wins, so that both sides reach the bound: 4000x3000 for 400x400 has the
    // ratios 0.1 and 0.133 and comes out as 534x400. A bound height of 0 gives the ratio 0 and
    // leaves the choice to the width. The 1e-9 taken off below stops a rounding error just above a
    // whole number from adding a pixel.
    const double scale = std::max(double(bound.width()) / source.width(), double(bound.height()) / source.height());
    if (scale >= 1) {
        return source;
    }
    // Rounded up, so that the picture still reaches the bound; at least a pixel either way.
    return QSize(std::clamp(int(std::ceil(source.width() * scale - 1e-9)), 1, source.width()),
                 std::clamp(int(std::ceil(source.height() * scale - 1e-9)), 1, source.height()));
}

std::optional<QColor> ServiceDishImages::extractColor(const QByteArray &bytes, Corner corner)
{
    QImage image;
    if (!image.loadFromData(bytes) || image.isNull()) {
        return std::nullopt;
    }
    const int x = corner == Corner::left ? 0 : image.width() - 1;
    const int y = image.height() - 1;
    return image.pixelColor(x, y).toRgb();
}

void ServiceDishImages::checkDesign()
{
    const std::optional<QString> mode = m_design->designConfig().backgroundDish();
    // m_modeSeen tells the first call from a design without a mode, since m_mode is empty in both
    // cases. Decoded pictures survive a change of mode, as their pixels do not depend on it.
    if (m_modeSeen && mode == m_mode) {
        return;
    }
    m_modeSeen = true;
    m_mode = mode;
    clearCache();
}

void ServiceDishImages::clearCache()
{
    m_colors.clear();
}

std::optional<QColor> ServiceDishImages::getColor(const QString &url)
{
    checkDesign();
    if (isDefaultMode(m_mode)) {
        return std::nullopt;
    }
    if (cornerOf(m_mode)) {
        // No fetch starts here: the answer is none until getImageFile or getDecodedImage has
        // brought the picture.
        const auto found = m_colors.constFind(url);
        if (url.isEmpty() || found == m_colors.constEnd()) {
            return std::nullopt;
        }
        return *found;
    }
    return fixedColorOf(m_mode);
}

QCoro::Task<std::optional<QByteArray>> ServiceDishImages::getFileFromCache(QString key)
{
    return m_cache->getFileFromCache(std::move(key));
}

QCoro::Task<QByteArray> ServiceDishImages::downloadFile(QString url, ImageRequestHeaders headers)
{
    return m_cache->downloadFile(std::move(url), std::move(headers));
}

QCoro::Task<ImageFile> ServiceDishImages::getImageFile(QString url)
{
    checkDesign();
    co_await m_slots.acquire();
    // Counted only once the slot is held, so callers still waiting in acquire() are left out. The
    // return and the logged failure both give back the count and the slot; a slot kept after a
    // failure would lower the bound for good.
    ++m_inProgress;
    try {
        ImageFile file = co_await fetch(url);
        --m_inProgress;
        m_slots.release();
        co_return file;
    } catch (const std::exception &error) {
        logE(QStringLiteral("Ошибка при загрузке изображения: ") + url, error);
    }
    --m_inProgress;
    m_slots.release();
    throw ImageFileError(QStringLiteral("Ошибка при загрузке изображения: %1").arg(url).toStdString());
}

QCoro::Task<std::shared_ptr<const QImage>> ServiceDishImages::getDecodedImage(QString url, QSize bound)
{
    // A picture still shown is handed out again, unless a corner mode still wants its colour
    // (the design changed since): then the file is fetched and its colour taken as well.
    checkDesign();
    const QString key = decodedKey(url, bound);
    const bool colourWanted = cornerOf(m_mode) && !m_colors.contains(url);
    if (auto shown = m_decoded.value(key).lock(); shown && !colourWanted) {
        co_return shown;
    }
    const ImageFile file = co_await getImageFile(url);
    // The future is a named local: GCC destroys a temporary that holds captures in a co_await
    // expression twice.
    QFuture<QImage> decoding = QtConcurrent::run(&ImageDecodingPool::instance(),
                                                 [bytes = file.bytes, bound] { return decodeForBound(bytes, bound); });
    QImage image = co_await decoding;
    // Another caller may have decoded the same picture meanwhile: its copy is the one kept.
    if (auto shown = m_decoded.value(key).lock()) {
        co_return shown;
    }
    auto decoded = std::make_shared<const QImage>(std::move(image));
    // A null picture is returned but not kept, so the next call tries the file again. Entries
    // whose picture is gone are swept on each insert, or the map would grow with every address
    // shown.
    if (!decoded->isNull()) {
        m_decoded.removeIf([](const auto &entry) { return entry.value().expired(); });
        m_decoded.insert(key, decoded);
    }
    co_return decoded;
}

QCoro::Task<ImageFile> ServiceDishImages::fetch(QString url)
{
    const Clock::TimePoint started = Clock::current().nowPoint();
    ImageFile file;
    std::optional<QByteArray> cached = co_await m_cache->getFileFromCache(url);
    if (cached) {
        file = ImageFile{std::move(*cached), true};
    } else {
        QByteArray bytes = co_await m_cache->downloadFile(url, acceptHeaders());
        file = ImageFile{std::move(bytes), false};
    }

    const std::optional<Corner> corner = cornerOf(m_mode);
    // Looked up after the waits above, since another fetch of the same address may have stored the
    // colour meanwhile; the event is then not posted again.
    if (corner && !m_colors.contains(url)) {
        const std::optional<QColor> color = extractColor(file.bytes, *corner);
        if (!color) {
            // Caught in getImageFile, so in a corner mode bytes that are no image fail the whole
            // request, while in the other modes they are handed out as they are.
            throw ImageFileError(QStringLiteral("не изображение: %1").arg(url).toStdString());
        }
        // Stored before the event is posted, so that a listener asking getColor at once finds the
        // colour.
        m_colors.insert(url, *color);
        m_events->post(EventDishImageLoaded(url));
    }

    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::current().nowPoint() - started);
    logI(QStringLiteral("Конец загрузки изображения. Время[%1 ms] Кеш[%2] Очередь[%3] url[%4]")
             .arg(elapsed.count())
             .arg(file.fromCache ? QStringLiteral("true") : QStringLiteral("false"))
             .arg(m_inProgress)
             .arg(url));
    co_return file;
}
