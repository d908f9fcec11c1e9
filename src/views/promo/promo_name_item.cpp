/*
 * Draws a promotion name into a painted item and keeps its text layout up to date. Changes of
 * design, name, line limit, surface colour or size lead to relayout, which asks styleFor for runs
 * and options, fits a font size to the box and stores the finished layout. The paint step only
 * draws that stored layout, so it measures nothing itself. Until classBegin has supplied the
 * design and the scale, relayout keeps no layout and nothing is painted.
 */
#include "views/promo/promo_name_item.h"

#include "quorel/tools/tools_rich_text.h"
#include "core/models/app_context/promotion.h"
#include "core/tools/tools_color.h"
#include "support/ui/service_display_scale.h"
#include "views/view_design.h"
#include "views/singletons/views_qml.h"

#include <QPainter>

using namespace view_design;

namespace {

// A promotion name longer than this, tags included, is long.
constexpr qsizetype kLongName = 8;

} // namespace

PromoNameItem::PromoNameItem(QQuickItem *parent) : PaintedImageItem(parent)
{
    setAntialiasing(true);
}

PromoNameItem::~PromoNameItem() = default;

// The scale is stored before setDesign, because setDesign lays out at once and relayout needs
// both.
void PromoNameItem::classBegin()
{
    PaintedImageItem::classBegin();
    const ViewServices &services = ViewsQml::of(this);
    m_scale = services.scale().get();
    setDesign(services.design().get());
}

void PromoNameItem::setDesign(ServiceQuorelDesign *design)
{
    if (design == m_design) {
        return;
    }
    // The pointer is a QPointer, so a design that was destroyed reads as null here and needs no
    // disconnecting. Without the disconnect, a replaced design that lives on would keep triggering
    // relayouts.
    if (m_design) {
        disconnect(m_design, nullptr, this, nullptr);
    }
    m_design = design;
    if (m_design) {
        connect(m_design, &ServiceQuorelDesign::designChanged, this, &PromoNameItem::relayout);
        connect(m_design, &ServiceQuorelDesign::textStylesChanged, this, &PromoNameItem::relayout);
    }
    relayout();
}

void PromoNameItem::setName(const QString &name)
{
    if (name != m_name) {
        m_name = name;
        emit nameChanged();
        relayout();
    }
}

void PromoNameItem::setMaxLines(int maxLines)
{
    if (maxLines != m_maxLines) {
        m_maxLines = maxLines;
        emit maxLinesChanged();
        relayout();
    }
}

void PromoNameItem::setSurfaceColor(const QColor &color)
{
    if (color != m_surfaceColor) {
        m_surfaceColor = color;
        emit surfaceColorChanged();
        relayout();
    }
}

// Only a new size changes the box; a mere move keeps the current layout.
void PromoNameItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    PaintedImageItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        relayout();
    }
}

// Static and free of item state, so the style of a name can be worked out without an item. The
// surface matters only when it is valid and fully opaque; otherwise the span colours stay as
// built.
PromoNameItem::Style PromoNameItem::styleFor(const ServiceQuorelDesign &d, double fontFactor, const QString &name,
                                             int maxLines, const QColor &surface)
{
    const bool dark = d.isDark();
    const bool isLong = name.size() > kLongName;
    struct Base {
        TextStyle style;
        QColor color;
    };
    const Base base = d.configSwitch(
        [&](B p) {
            return Base{p.textStyle(DesignTextStyle::basic), dark ? p.color(DesignColor::basic_3) : p.color(DesignColor::plain_1)};
        },
        [&](C p) {
            return Base{p.textStyle(DesignTextStyle::title), dark ? p.color(DesignColor::basic_2) : p.color(DesignColor::basic_3)};
        },
        [&](M p) { return Base{p.textStyle(DesignTextStyle::basic), p.color(DesignColor::secondary)}; });
    const TextStyle textStyle = base.style;
    double size = textStyle.fontSize.value_or(60);
    // The two units come off before the font factor is applied: 60 becomes 58, and with a factor
    // of 1.5 the base size is 87.
    if (d.activePreset() == DesignPreset::modern && isLong) {
        size -= 2;
    }

    Promotion promotion;
    promotion.name = name;
    Style style;
    const QColor baseColor = base.color;
    style.spans = ToolsRichText::buildSpans(promotion.getNameTextItems(maxLines), baseColor, d.isDefaultUpperCase());
    // An unknown surface (a promotion's own picture) comes as transparent.
    if (surface.isValid() && surface.alpha() == 255) {
        // The promo code in "general" on basic's red stub (FF1E1E on FA1D1D) cannot be seen.
        for (TextSpan &span : style.spans) {
            span.color = ToolsColor::visibleOn(surface, span.color, {d.color(DesignColor::secondary)},
                                               {baseColor, d.color(DesignColor::basic_1),
                                                d.color(DesignColor::basic_3)});
        }
    }
    // The base size and the minimum size below take the same factor, so the range for shrinking
    // scales as a whole.
    style.baseSize = size * fontFactor;
    style.options.font = textStyle.toFont();
    style.options.lineHeight = textStyle.lineHeightOrZero();
    style.options.alignment = d.activePreset() == DesignPreset::basic ? Qt::AlignLeft : Qt::AlignHCenter;
    // A leading promo code stands on a line of its own, which the name's limit does not count.
    style.options.maxLines = promotion.nameLineLimit(maxLines);
    style.options.bandGeometry = PromoNameBandGeometry::forFamily(textStyle.fontFamily);
    style.options.minSize = kMinFontSize * fontFactor;
    style.verticalCentre = d.activePreset() == DesignPreset::classic;
    return style;
}

void PromoNameItem::relayout()
{
    // The overflow margin is taken off both sides: an item of 324 by 124 leaves a box of 300 by
    // 100.
    const QSizeF box(width() - 2 * kOverflow, height() - 2 * kOverflow);
    // With no layout, fontSize() reads 0 and complete() reads true.
    if (!m_design || !m_scale || box.width() <= 0 || box.height() <= 0 || m_name.isEmpty()) {
        m_layout.reset();
    } else {
        const Style style = styleFor(*m_design, m_scale->fontFactor(), m_name, m_maxLines, m_surfaceColor);
        const double size = PromoNameLayout::fitSize(style.spans, style.options, box, style.baseSize);
        m_layout = std::make_unique<PromoNameLayout>(style.spans, style.options, box.width(), size);
        m_verticalCentre = style.verticalCentre;
    }
    // Emitted after a reset too, since fontSize and complete change then as well.
    emit laidOut();
    update();
}

void PromoNameItem::paint(QPainter *painter)
{
    if (!m_layout) {
        return;
    }
    const double boxHeight = height() - 2 * kOverflow;
    // In a box 100 high, a text of 60 starts 20 down. A text taller than the box would give a
    // negative offset, so it starts at the top instead.
    const double top = m_verticalCentre ? std::max(0.0, (boxHeight - m_layout->size().height()) / 2) : 0;
    m_layout->draw(*painter, QPointF(kOverflow, kOverflow + top));
}
