/*
 * Paints an SVG file into the item's box, in its own colours or as a silhouette in one colour.
 * setSource resolves the path and loads the renderer at once, keeping it only if it is valid. A
 * null m_renderer therefore stands for both no source and an unreadable one, and isValid,
 * aspectRatio and paint all test it.
 */
#include "views/widgets/designed/svg_icon_item.h"

#include "support/app/app_assets.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QSvgRenderer>
#include <QUrl>

namespace {

// The file the renderer reads: assets by their resource path, URLs by their local form.
QString filePath(const QString &source)
{
    if (source.startsWith(QStringLiteral("assets/"))) {
        return AppAssets::resourcePath(source);
    }
    const QUrl url(source);
    if (url.scheme() == QStringLiteral("qrc")) {
        // "qrc:/icons/a.svg" becomes ":/icons/a.svg", the form Qt's file classes open.
        return QLatin1Char(':') + url.path();
    }
    if (url.isLocalFile()) {
        return url.toLocalFile();
    }
    return source;
}

} // namespace

SvgIconItem::SvgIconItem(QQuickItem *parent) : PaintedImageItem(parent)
{
    setAntialiasing(true);
}

SvgIconItem::~SvgIconItem() = default;

void SvgIconItem::setSource(const QString &source)
{
    if (source == m_source) {
        return;
    }
    m_source = source;
    m_renderer.reset();
    if (!source.isEmpty()) {
        auto renderer = std::make_unique<QSvgRenderer>(filePath(source));
        if (renderer->isValid()) {
            m_renderer = std::move(renderer);
        }
    }
    emit sourceChanged();
    update();
}

void SvgIconItem::setColor(const QColor &color)
{
    if (color == m_color) {
        return;
    }
    m_color = color;
    emit colorChanged();
    update();
}

double SvgIconItem::aspectRatio() const
{
    if (!m_renderer) {
        return 1;
    }
    const QSizeF size = m_renderer->defaultSize();
    // A drawing of 48 by 24 gives 2; without a positive height the answer is 1, which avoids a
    // division by zero.
    return size.height() > 0 ? size.width() / size.height() : 1;
}

bool SvgIconItem::isValid() const
{
    return m_renderer != nullptr;
}

void SvgIconItem::paint(QPainter *painter)
{
    if (!m_renderer || width() <= 0 || height() <= 0) {
        return;
    }
    const QRectF box(0, 0, width(), height());
    // No colour, or a fully transparent one: the drawing in its own colours.
    if (!m_color.isValid() || m_color.alpha() == 0) {
        m_renderer->render(painter, box);
        return;
    }
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // A 24 by 24 box at ratio 1.5 gets 36 by 36 pixels; with the ratio set on the image, painting
    // on it still uses coordinates 0 to 24.
    QImage image((box.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    {
        QPainter layer(&image);
        layer.setRenderHint(QPainter::Antialiasing);
        m_renderer->render(&layer, box);
        // SourceIn keeps the alpha already drawn and replaces the colour, so soft edges stay soft;
        // a half-transparent m_color halves that alpha.
        layer.setCompositionMode(QPainter::CompositionMode_SourceIn);
        layer.fillRect(box, m_color);
    }
    painter->drawImage(box, image);
}
