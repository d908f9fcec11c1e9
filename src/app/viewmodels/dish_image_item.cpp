/*
 * Loads a dish photo asynchronously and paints it scaled and centred. Each new address starts a
 * load with its own generation number, and only the result that carries the current number is
 * stored. The status moves from Loading to Ready or Error, or straight to Null for an empty
 * address.
 */
#include "app/viewmodels/dish_image_item.h"

#include "app/services/service_dish_images.h"
#include "support/di/service_registry.h"

#include <QPainter>

namespace {

// Parameters are taken by value because the coroutine outlives the call. The item may be destroyed
// during the wait, hence the QPointer check before `done`, a callback made inside the class so
// that it can reach private members.
QCoro::Task<> fetchInto(QPointer<DishImageItem> item, int generation, QString url,
                        std::function<void(DishImageItem *, int, std::shared_ptr<const QImage>)> done)
{
    std::shared_ptr<const QImage> image;
    try {
        image = co_await di::get<ServiceDishImages>()->getDecodedImage(url);
    } catch (const std::exception &) {
        // A failed fetch is passed on as a null image, which the callback turns into
        // Status::Error.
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

void DishImageItem::setUrl(const QString &url)
{
    if (url != m_url) {
        m_url = url;
        emit urlChanged();
        load();
    }
}

void DishImageItem::setCovers(bool covers)
{
    if (covers != m_covers) {
        m_covers = covers;
        emit coversChanged();
        update();
    }
}

void DishImageItem::setStatus(Status status)
{
    if (status != m_status) {
        m_status = status;
        emit statusChanged();
    }
}

void DishImageItem::load()
{
    // Raised even when the address is empty, so a fetch still under way cannot bring the old
    // picture back. If A starts as 1 and B as 2, A's late result is dropped.
    const int generation = ++m_generation;
    m_image.reset();
    update();
    if (m_url.isEmpty()) {
        setStatus(Status::Null);
        return;
    }
    setStatus(Status::Loading);
    fetchInto(QPointer<DishImageItem>(this), generation, m_url,
              [](DishImageItem *item, int generation, std::shared_ptr<const QImage> image) {
        if (generation != item->m_generation) {
            return;
        }
        item->m_image = std::move(image);
        item->setStatus(!item->m_image || item->m_image->isNull() ? Status::Error : Status::Ready);
        item->update();
    });
}

void DishImageItem::paint(QPainter *painter)
{
    // Besides skipping pointless work, this keeps the divisions by the source size below from
    // dividing by zero.
    if (!m_image || m_image->isNull() || width() <= 0 || height() <= 0) {
        return;
    }
    const QSizeF source = m_image->size();
    // The larger ratio covers both sides. For a 400x100 photo in a 200x100 item, covering scales
    // by max(0.5, 1) = 1 and starts at x = -100, cropping the sides; fitting scales by 0.5 to
    // 200x50 and starts at y = 25.
    const double scale = m_covers ? std::max(width() / source.width(), height() / source.height())
                                  : width() / source.width();
    const QSizeF drawn = source * scale;
    const QRectF target((width() - drawn.width()) / 2, (height() - drawn.height()) / 2, drawn.width(), drawn.height());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, *m_image);
}
