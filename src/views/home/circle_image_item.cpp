/*
 * Paints a picture cropped to the ellipse that fills the item, or a coloured disc with a
 * placeholder while there is no picture. A new address drops the old picture, raises a generation
 * counter and asks the shared cache; the reply comes back through setImage(), which signals and
 * repaints. The placeholder is loaded separately, into either an SVG renderer or a raster image.
 * paint() draws what these paths have stored and loads nothing itself.
 */
#include "views/home/circle_image_item.h"

#include "support/app/app_assets.h"
#include "support/images/base_cache_manager.h"

#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QQuickWindow>
#include <QSvgRenderer>
#include <QUrl>

namespace {

bool isNetworkAddress(const QString &source)
{
    return source.startsWith(QStringLiteral("http://")) || source.startsWith(QStringLiteral("https://"));
}

// The file of an asset path or a local URL.
QString circleSourcePath(const QString &source)
{
    if (source.startsWith(QStringLiteral("assets/"))) {
        return AppAssets::resourcePath(source);
    }
    const QUrl url(source);
    // Qt's file classes take the ":/" form of a resource: "qrc:/img/a.svg" becomes ":/img/a.svg".
    if (url.scheme() == QStringLiteral("qrc")) {
        return QLatin1Char(':') + url.path();
    }
    return url.isLocalFile() ? url.toLocalFile() : source;
}

// `image` scaled and centred to cover `box`.
QRectF coverRectOf(const QSizeF &image, const QRectF &box)
{
    // The larger ratio leaves no gap, and the overhang falls outside the clip. A 200x100 image in
    // a 50x50 box has ratios 0.25 and 0.5, so it becomes 100x50 and starts at x = -25. The image
    // must not be empty, or this divides by zero; paint() checks for null first.
    const double scale = std::max(box.width() / image.width(), box.height() / image.height());
    const QSizeF size = image * scale;
    return QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size);
}

} // namespace

CircleImageItem::CircleImageItem(QQuickItem *parent) : PaintedImageItem(parent)
{
    setAntialiasing(true);
}

// Defined here because the header only forward-declares QSvgRenderer, and the unique_ptr needs the
// complete type to delete it.
CircleImageItem::~CircleImageItem() = default;

void CircleImageItem::setAddress(const QString &address)
{
    if (address == m_address) {
        return;
    }
    m_address = address;
    ++m_generation;
    // The old picture goes before the new one is asked for, so the placeholder shows during the
    // wait.
    setImage(QImage());
    if (!address.isEmpty()) {
        fetch(address, &CircleImageItem::m_image, true);
    }
    emit addressChanged();
}

void CircleImageItem::setBackground(const QColor &color)
{
    if (color != m_background) {
        m_background = color;
        emit lookChanged();
        update();
    }
}

void CircleImageItem::setPlaceholder(const QString &placeholder)
{
    if (placeholder != m_placeholder) {
        m_placeholder = placeholder;
        loadPlaceholder();
    }
}

void CircleImageItem::setPlaceholderVector(bool vector)
{
    if (vector != m_placeholderVector) {
        m_placeholderVector = vector;
        loadPlaceholder();
    }
}

void CircleImageItem::setPlaceholderTint(const QColor &color)
{
    if (color != m_placeholderTint) {
        m_placeholderTint = color;
        emit lookChanged();
        update();
    }
}

void CircleImageItem::loadPlaceholder()
{
    // Both forms are cleared first, so at most one is set afterwards. A drawing that fails to
    // parse leaves neither, and just the disc is painted.
    m_placeholderRenderer.reset();
    m_placeholderImage = QImage();
    if (m_placeholderVector && !isNetworkAddress(m_placeholder) && !m_placeholder.isEmpty()) {
        auto renderer = std::make_unique<QSvgRenderer>(circleSourcePath(m_placeholder));
        if (renderer->isValid()) {
            m_placeholderRenderer = std::move(renderer);
        }
    } else if (isNetworkAddress(m_placeholder)) {
        // A network placeholder is fetched as a raster image even when the vector flag is set.
        fetch(m_placeholder, &CircleImageItem::m_placeholderImage, false);
    } else if (!m_placeholder.isEmpty()) {
        m_placeholderImage = QImage(circleSourcePath(m_placeholder));
    }
    emit lookChanged();
    update();
}

void CircleImageItem::fetch(const QString &address, QImage CircleImageItem::*target, bool reportFailure)
{
    auto cache = BaseCacheManager::defaultManager();
    if (!cache) {
        if (reportFailure) {
            emit failed(QStringLiteral("no image cache"));
        }
        return;
    }
    QPointer<CircleImageItem> self(this);
    const int generation = m_generation;
    cache->getImage(QUrl(address)).then(this, [self, target, reportFailure, generation](const CachedImage &result) {
        // A late reply for a replaced address is dropped: the first address is fetched as
        // generation 1, the second raises the counter to 2, and the reply carrying 1 no longer
        // matches.
        if (!self || (reportFailure && generation != self->m_generation)) {
            return;
        }
        if (!result.isValid()) {
            if (reportFailure) {
                emit self->failed(result.error);
            }
            return;
        }
        if (target == &CircleImageItem::m_image) {
            self->setImage(result.image);
        } else {
            self->*target = result.image;
            self->update();
        }
    });
}

void CircleImageItem::setImage(QImage image)
{
    // Read before the move, since imageShown() looks at m_image. Swapping one picture for another
    // repaints without the signal.
    const bool wasShown = imageShown();
    m_image = std::move(image);
    if (wasShown != imageShown()) {
        emit imageShownChanged();
    }
    update();
}

void CircleImageItem::paint(QPainter *painter)
{
    if (width() <= 0 || height() <= 0) {
        return;
    }
    const QRectF box(0, 0, width(), height());
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath circle;
    circle.addEllipse(box);
    painter->setClipPath(circle);

    if (!m_image.isNull()) {
        // The disc is not filled under the picture, so its transparent parts show what lies behind
        // the item.
        painter->drawImage(coverRectOf(m_image.size(), box), m_image);
        return;
    }
    painter->fillRect(box, m_background);
    if (m_placeholderRenderer) {
        if (!m_placeholderTint.isValid() || m_placeholderTint.alpha() == 0) {
            m_placeholderRenderer->render(painter, box);
            return;
        }
        const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
        // The tint needs a layer of its own: composed straight onto the painter, it would also
        // recolour the disc. The layer is sized in device pixels to stay sharp, so a 40x40 box at
        // ratio 2 gets 80x80 pixels.
        QImage layer((box.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        layer.setDevicePixelRatio(ratio);
        layer.fill(Qt::transparent);
        {
            QPainter tint(&layer);
            tint.setRenderHint(QPainter::Antialiasing);
            m_placeholderRenderer->render(&tint, box);
            // SourceIn keeps the drawing's alpha and replaces its colours with the tint. The inner
            // block ends this painter before the layer is drawn.
            tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
            tint.fillRect(box, m_placeholderTint);
        }
        painter->drawImage(box, layer);
    } else if (!m_placeholderImage.isNull()) {
        painter->drawImage(coverRectOf(m_placeholderImage.size(), box), m_placeholderImage);
    }
}
