/*
 * Turns a recommended dish into the texts, colours and measured positions of its card. `texts`
 * prepares the strings, `nameSizeFor` finds the name size a card can take, and `layout` places the
 * name and the row of weight, price and currency from the card's bottom upwards. The styles used
 * for measuring are also those used for drawing, so a change to `baseNameStyle` or `rowStyle`
 * moves both together. The setters, the design signals and the arrival of the dish's photo all
 * call `refresh`.
 */
#include "views/recommendation/widget_recommendation_model.h"

#include "core/libs/extensions/upper_case_extension.h"
#include "quorel/tools/tools_rich_text.h"
#include "core/models/events.h"
#include "support/ui/service_display_scale.h"
#include "core/services/service_dish_images.h"
#include "core/tools/tools_color.h"
#include "core/tools/tools_mapper_decimal.h"
#include "views/view_design.h"
#include "views/view_services.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

using namespace view_design;

namespace {

TextStyle smallStyle(const ServiceQuorelDesign &design)
{
    return design.unscaledTextStyle(DesignTextStyle::small);
}

// Whether `text` wraps into at most `lines` lines of `width` at the style's size.
bool fitsLines(const QString &text, const TextStyle &style, double width, int lines)
{
    QTextLayout layout(text, style.toFont());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    int count = 0;
    bool wordBroken = false;
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        // A word cut in the middle does not fit either.
        const int end = line.textStart() + line.textLength();
        // A break is harmless at the end of the text, beside a space or after a hyphen; elsewhere
        // it splits a word, and the text counts as not fitting even with lines to spare.
        if (end < text.size() && end > 0 && !text.at(end - 1).isSpace() && !text.at(end).isSpace()
            && text.at(end - 1) != QChar(0x2D)) {
            wordBroken = true;
        }
        ++count;
    }
    layout.endLayout();
    return count <= lines && !wordBroken;
}

} // namespace

WidgetRecommendationModel::WidgetRecommendationModel(QObject *parent) : QmlViewModel(parent) {}

WidgetRecommendationModel::WidgetRecommendationModel(const ViewServices &services, QObject *parent) : WidgetRecommendationModel(parent)
{
    attach(services);
}

void WidgetRecommendationModel::attach(const ViewServices &services)
{
    setDesign(services.design());
    m_dishImages = services.dishImages();
    m_eventBus = services.events();
    auto *service = designService();
    connect(service, &ServiceQuorelDesign::designChanged, this, &WidgetRecommendationModel::refresh);
    connect(service, &ServiceQuorelDesign::textStylesChanged, this, &WidgetRecommendationModel::refresh);
    m_imageLoaded = EventSubscription(m_eventBus->subscribe<EventDishImageLoaded>([this](const EventDishImageLoaded &event) {
        // The card's colour comes from its photo, so the card is refreshed once that photo has
        // loaded; events for other addresses are ignored.
        if (!event.url.isEmpty() && event.url == imageUrl()) {
            refresh();
        }
    }));
}

WidgetRecommendationModel::~WidgetRecommendationModel() = default;

// A card takes the colour of its photo's corner, which may be anything: a text colour that
// cannot be read on it gives way to whichever of the two text keys stands out there.
QColor WidgetRecommendationModel::readableOn(const QColor &card, const QColor &preferred) const
{
    if (ToolsColor::contrast(preferred, card) >= 3) {
        return preferred;
    }
    return ToolsColor::mostReadableOn(card, {key(DesignColor::basic_1), key(DesignColor::basic_3)});
}

bool WidgetRecommendationModel::hasBackgroundDish() const
{
    return design().designConfig().backgroundDish().has_value();
}

QVariantMap WidgetRecommendationModel::texts(const Recommendation &dish, const QString &currencySign)
{
    QString weight = dish.weight > Decimal() ? ToolsMapperDecimal::roundPrice_optionalDot(dish.weight) : QString();
    if (!dish.weightType.isEmpty()) {
        weight += QLatin1Char(' ') + dish.weightType;
    }
    // The currency carries its own leading no-break space, so its measured width includes the gap
    // and `layout` can set the price directly against it.
    return {
        {QStringLiteral("name"), UpperCaseExtension::toUpperCaseIfDefault(ToolsRichText::prepareDishName(dish.name))},
        {QStringLiteral("weight"), weight},
        {QStringLiteral("price"), ToolsMapperDecimal::money(dish.price)},
        {QStringLiteral("currency"),
         UpperCaseExtension::toUpperCaseIfDefault(QStringLiteral("\u00A0") + currencySign)},
        {QStringLiteral("imageUrl"), dish.imageUrl},
    };
}

// Shared by `nameSizeFor`, `layout` and `nameStyle`, so the name is measured with the weight,
// width and line height it is drawn with. The line height factor gives 14 for a size of 12.
TextStyle WidgetRecommendationModel::baseNameStyle(const ServiceQuorelDesign &design, double size)
{
    return smallStyle(design)
        .withFontSize(size)
        .withLineHeight(7.0 / 6.0)
        .withVariation(QStringLiteral("wght"), 600)
        .withVariation(QStringLiteral("wdth"), 80);
}

// Steps down by 1 from a size in proportion to the card until the name fits its lines. A card of
// 200 starts at floor(13.6) = 13 and one of 176 at 12, unless `maxNameSize` is lower. The result
// is never under `minNameSize`, even when the name does not fit at that size.
double WidgetRecommendationModel::nameSizeFor(const ServiceQuorelDesign &design, const QString &name, double cardWidth, bool single)
{
    const double width = cardWidth - 2 * paddingFor(cardWidth, single);
    double size = std::min(std::floor(12 * cardWidth / 176), maxNameSize);
    while (size > minNameSize && !fitsLines(name, baseNameStyle(design, size), width, maxNameLines)) {
        size -= 1;
    }
    return std::max(size, minNameSize);
}

void WidgetRecommendationModel::setDish(const QVariantMap &value)
{
    if (value != m_dish) {
        m_dish = value;
        refresh();
    }
}

void WidgetRecommendationModel::setSingle(bool value)
{
    if (value != m_single) {
        m_single = value;
        refresh();
    }
}

void WidgetRecommendationModel::setCardWidth(double value)
{
    if (value > 0 && value != m_cardWidth) {
        m_cardWidth = value;
        refresh();
    }
}

void WidgetRecommendationModel::setNameSize(double value)
{
    if (value > 0 && value != m_nameSize) {
        m_nameSize = value;
        refresh();
    }
}

QColor WidgetRecommendationModel::cardColor() const
{
    // Without a colour for the photo the card falls back on the preset's plain key, and the text
    // colours, which are checked against this one, follow.
    if (const auto color = m_dishImages->getColor(imageUrl())) {
        return *color;
    }
    return key(DesignColor::plain_1);
}

double WidgetRecommendationModel::cornerRadius() const
{
    return design().designConfig().roundedCard().value_or(15);
}

bool WidgetRecommendationModel::imageCovers() const
{
    return design().designConfig().getProductImageShape() == ProductImageShape::rectangle;
}

TextStyle WidgetRecommendationModel::nameStyle() const
{
    const bool dark = design().isDark();
    const QColor color = design().configSwitch([this](B) { return key(DesignColor::basic_3); }, [this](C) { return key(DesignColor::basic_2); },
                                               [&](M) { return dark ? key(DesignColor::basic_3) : key(DesignColor::basic_1); });
    return baseNameStyle(design(), m_nameSize).withColor(readableOn(cardColor(), color));
}

TextStyle WidgetRecommendationModel::rowStyle(double size) const
{
    TextStyle style = smallStyle(design()).withFontSize(size).withLineHeight(7.0 / 6.0);
    // Only basic sets the weight and width axes here; `layout` measures with this same style, so
    // the widths it finds already allow for them.
    if (design().activePreset() == DesignPreset::basic) {
        style = style.withVariation(QStringLiteral("wght"), 600).withVariation(QStringLiteral("wdth"), 80);
    }
    return style;
}

// Measures once and keeps the result in `m_layout`, which holds only while the dish, card size,
// name size and design do; whatever changes one of them has to drop it. The row is settled first,
// since the name gets the height left between photo and row.
const WidgetRecommendationModel::TextLayout &WidgetRecommendationModel::layout() const
{
    if (m_layout) {
        return *m_layout;
    }
    TextLayout result;
    const double left = textLeft();
    const double width = textWidth();
    const QString weight = weightText();
    const QString price = priceText();
    const QString currency = currencyText();
    // Rounded up so that no text gets a box a fraction too narrow; an empty text takes no room.
    const auto advance = [this](const QString &text, double size) {
        return text.isEmpty() ? 0.0 : std::ceil(QFontMetricsF(rowStyle(size).toFont()).horizontalAdvance(text));
    };
    const auto needed = [&](double size, bool withWeight) {
        const double priced = advance(price, size) + advance(currency, size);
        return withWeight && !weight.isEmpty() ? advance(weight, size) + rowGap + priced : priced;
    };
    // Whole pixels, as the font is drawn.
    double size = std::max(minRowSize, std::round(12 * unit()));
    // The row shrinks in two passes: first, no further than `minRowSize`, to fit weight, price and
    // currency together. If price and currency alone are still too wide, the second pass goes
    // below that minimum, because the weight can be narrowed but the price has to show whole.
    while (size > minRowSize && needed(size, true) > width) {
        size -= 1;
    }
    while (size > 1 && needed(size, false) > width) {
        size -= 1;
    }
    result.rowSize = size;
    result.rowHeight = rowStyle(size).lineHeightPixels();
    result.currencyWidth = advance(currency, size);
    result.priceWidth = advance(price, size);
    // Placed from the right edge: with left 10, width 150, a currency of 12 and a price of 40, the
    // currency starts at 148, the price at 108, and the weight gets at most 98 less `rowGap`.
    result.currencyX = left + width - result.currencyWidth;
    result.priceX = result.currencyX - result.priceWidth;
    result.weightWidth = weight.isEmpty() ? 0.0
                                          : std::max(0.0, std::min(advance(weight, size), result.priceX - left - rowGap));

    // The row stands on the card's bottom padding, the name's lines above it on the row.
    result.rowY = cardHeight() - padding() - bottomSpace() - result.rowHeight;
    const double top = imageHeight() + padding();
    const double nameLine = baseNameStyle(design(), m_nameSize).lineHeightPixels();
    // The gap shrinks with a small card but does not grow past `nameGap` on a large one.
    double gap = nameGap * std::min(1.0, unit());
    double room = result.rowY - gap - top;
    if (room < nameLine) {
        // A low card gives the gap up before the name's line.
        gap = std::max(0.0, result.rowY - top - nameLine);
        room = result.rowY - gap - top;
    }
    // The 0.01 absorbs rounding: 41.9 of room over lines of 14 is 2.993 and counts as three. At
    // least one line is kept however little room there is.
    result.nameLines = nameLine > 0 ? std::clamp(int(std::floor(room / nameLine + 0.01)), 1, maxNameLines) : maxNameLines;
    // If the room is under one line even without a gap, the name keeps its full line and begins
    // above `top`, in the padding or over the photo.
    result.nameHeight = std::max(room, nameLine);
    result.nameY = result.rowY - gap - result.nameHeight;
    m_layout = result;
    return *m_layout;
}

TextStyle WidgetRecommendationModel::weightStyle() const
{
    return rowStyle(rowSize()).withColor(readableOn(
        cardColor(), design().colorSwitch(DesignColor::dark_1, DesignColor::dark_1, DesignColor::basic_2)));
}

TextStyle WidgetRecommendationModel::priceStyle() const
{
    const bool dark = design().isDark();
    const ModernColorKey modern = dark ? ModernColorKey(DesignColor::basic_3) : ModernColorKey(DesignColor::secondary);
    QColor color;
    // With a dish background set, the configured price colour is not consulted; without one it
    // comes before the preset's key. Either way the result still passes through `readableOn`.
    if (hasBackgroundDish()) {
        color = design().colorSwitch(DesignColor::basic_3, DesignColor::general, modern);
    } else {
        const auto configured = design().designConfig().productListPriceTextColor();
        color = configured.value_or(
            design().colorSwitch(DesignColor::general, DesignColor::general, modern));
    }
    return rowStyle(rowSize()).withColor(readableOn(cardColor(), color));
}

TextStyle WidgetRecommendationModel::currencyStyle() const
{
    // Only basic's currency colour depends on the dish background; the other two presets keep
    // their keys.
    const BasicColorKey basicKey = hasBackgroundDish() ? BasicColorKey(DesignColor::basic_3) : BasicColorKey(DesignColor::dark_1);
    return rowStyle(rowSize()).withColor(
        readableOn(cardColor(), design().colorSwitch(basicKey, DesignColor::dark_1, DesignColor::basic_2)));
}

QColor WidgetRecommendationModel::surroundColor() const
{
    return design().color(DesignColor::basic_1);
}
