/*
 * Keeps a picture decoded for the size at which the item is drawn. A change of address, fit, size,
 * window or pixel ratio leads to `fetchIfNeeded`, which compares the bound needed now with the one
 * the held picture was asked for. The result returns through `finished`, which drops it if the
 * address has changed, and otherwise stores it and looks at the size once more. `paint` scales
 * whatever is held to the item's present size.
 */
#include "views/recommendation/dish_image_item.h"

#include "views/singletons/views_qml.h"
#include "support/async/run_detached.h"

#include <QPainter>
#include <QPointer>
#include <QQuickWindow>

#include <cmath>

namespace {

// The arguments are taken by value because the coroutine can outlive its caller, and item and
// service are weak pointers since either may be destroyed meanwhile. An exception or a vanished
// service reaches `done` as a null image, so the fetch still gets closed.
QCoro::Task<> fetchInto(QPointer<DishImageItem> item, QPointer<ServiceDishImages> images, int generation, QString url,
                        QSize bound,
                        std::function<void(DishImageItem *, int, std::shared_ptr<const QImage>)> done)
{
    std::shared_ptr<const QImage> image;
    try {
        if (images) {
            image = co_await images->getDecodedImage(url, bound);
        }
    } catch (const std::exception &) {
        image.reset();
    }
    if (item) {
        done(item.data(), generation, std::move(image));
    }
}

} // namespace

DishImageItem::DishImageItem(QQuickItem *parent) : PaintedImageItem(parent)
{
    setAntialiasing(true);
}

QSize DishImageItem::boundFor(const QSizeF &size, bool covers)
{
    const QSize pixels(int(std::ceil(size.width())), int(std::ceil(size.height())));
    if (pixels.width() <= 0 || (covers && pixels.height() <= 0)) {
        return {};
    }
    return covers ? pixels : QSize(pixels.width(), 0);
}

bool DishImageItem::serves(const QSize &decodedFor, const QSize &needed)
{
    if (decodedFor.width() <= 0) {
        return false;
    }
    // For a need of 150 by 100, a bound of 300 by 200 still serves and 301 by 201 does not; 400 by
    // 150 serves too, as only its width is over twice the need.
    const bool largeEnough = decodedFor.width() >= needed.width() && decodedFor.height() >= needed.height();
    // A bound of no height asks for the width alone.
    const bool tooLarge = decodedFor.width() > 2 * needed.width()
                          && (needed.height() == 0 || decodedFor.height() > 2 * needed.height());
    return largeEnough && !tooLarge;
}

QSize DishImageItem::neededBound() const
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    return boundFor(size() * ratio, m_covers);
}

void DishImageItem::classBegin()
{
    PaintedImageItem::classBegin();
    m_images = ViewsQml::of(this).dishImages().get();
}

void DishImageItem::setUrl(const QString &url)
{
    if (url == m_url) {
        return;
    }
    m_url = url;
    emit urlChanged();
    ++m_generation;
    m_image.reset();
    m_decodedFor = QSize();
    // The flag belongs to the older address's fetch, whose result the new generation rejects; left
    // set, it would block the fetch below.
    m_fetching = false;
    update();
    setStatus(m_url.isEmpty() ? Status::Null : Status::Loading);
    fetchIfNeeded();
}

void DishImageItem::setCovers(bool covers)
{
    if (covers != m_covers) {
        m_covers = covers;
        emit coversChanged();
        update();
        fetchIfNeeded();
    }
}

void DishImageItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    PaintedImageItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        fetchIfNeeded();
    }
}

void DishImageItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    PaintedImageItem::itemChange(change, value);
    if (change == ItemDevicePixelRatioHasChanged || change == ItemSceneChange) {
        fetchIfNeeded();
    }
}

void DishImageItem::setStatus(Status status)
{
    if (status != m_status) {
        m_status = status;
        emit statusChanged();
    }
}

void DishImageItem::fetchIfNeeded()
{
    const QSize needed = neededBound();
    // Without an address or a size there is nothing to fetch yet; one fetch at a time, and the
    // size is looked at again when it ends.
    if (!m_images || m_url.isEmpty() || !needed.isValid() || needed.width() <= 0 || m_fetching) {
        return;
    }
    // An error is final for this address: only `setUrl` leaves that state, so resizing does not
    // retry it.
    if (m_status == Status::Error || (m_image && serves(m_decodedFor, needed))) {
        return;
    }
    m_fetching = true;
    m_fetchingFor = needed;
    auto done = [](DishImageItem *item, int generation, std::shared_ptr<const QImage> image) {
        item->finished(generation, std::move(image));
    };
    runDetached(fetchInto(QPointer<DishImageItem>(this), m_images, m_generation, m_url, needed, std::move(done)),
                QStringLiteral("DishImageItem.fetch"));
}

void DishImageItem::finished(int generation, std::shared_ptr<const QImage> image)
{
    // `m_fetching` is left alone here, as it may belong to the newer address's fetch.
    if (generation != m_generation) {
        return;
    }
    m_fetching = false;
    if (!image || image->isNull()) {
        // A picture already shown stays; without one the item shows that it failed.
        if (!m_image) {
            setStatus(Status::Error);
        }
        // The size is not looked at again here, so a failing decode does not repeat in a loop; the
        // next change of size tries again.
        return;
    }
    m_image = std::move(image);
    // The bound asked for is kept, not the image's own size: a photo smaller than the bound would
    // otherwise never count as large enough and be fetched over and over.
    m_decodedFor = m_fetchingFor;
    setStatus(Status::Ready);
    update();
    fetchIfNeeded();
}

void DishImageItem::paint(QPainter *painter)
{
    if (!m_image || m_image->isNull() || width() <= 0 || height() <= 0) {
        return;
    }
    const QSizeF source = m_image->size();
    const double scale = m_covers ? std::max(width() / source.width(), height() / source.height())
                                  : width() / source.width();
    // Covering a 200 by 100 item with a 100 by 100 picture gives a scale of 2, 200 by 200 drawn
    // and a top of -50, so equal strips fall outside above and below.
    const QSizeF drawn = source * scale;
    const QRectF target((width() - drawn.width()) / 2, (height() - drawn.height()) / 2, drawn.width(), drawn.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, *m_image);
}
