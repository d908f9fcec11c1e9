/*
 * Works out the texts, sizes and colours of a recommendation card. attach() supplies the design,
 * the image service and the event bus, and has to run before the styles are read. The setters
 * store what the view passes in and emit a change when the value differs; styles are computed on
 * each read. Text colours are checked against the card colour, which comes from the photo, so the
 * arrival of the photo triggers a refresh just as a design change does.
 */
#include "app/viewmodels/widget_recommendation_model.h"

#include "app/libs/extensions/upper_case_extension.h"
#include "app/libs/quorel_core/tools/tools_rich_text.h"
#include "app/models/events.h"
#include "support/ui/service_display_scale.h"
#include "app/services/service_dish_images.h"
#include "app/tools/tools_color.h"
#include "app/tools/tools_mapper_decimal.h"
#include "app/viewmodels/view_design.h"
#include "app/viewmodels/view_services.h"

#include <QTextLayout>

#include <algorithm>
#include <cmath>

using namespace view_design;

namespace {

// A design without the "small" style gives a default TextStyle, so callers need no check of their
// own.
TextStyle smallStyle(const ServiceQuorelDesign &design)
{
    return design.findTextStyle(QStringLiteral("small")).value_or(TextStyle());
}

// Whether `text` wraps into at most `lines` lines of `width` at the style's size.
bool fitsLines(const QString &text, const TextStyle &style, double width, int lines)
{
    QTextLayout layout(text, style.toFont());
    QTextOption option;
    // A word wider than the line is cut instead of sticking out, and the check below can then find
    // the cut.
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
        // The width decides where the line ends, so it must be set before the line's length is
        // read.
        line.setLineWidth(width);
        // A word cut in the middle does not fit either.
        const int end = line.textStart() + line.textLength();
        // The break is inside a word when neither character beside it is a blank and the one
        // before is not a hyphen. "ab|cd" counts as broken, "ab |cd" and "ab-|cd" do not. The end
        // of the text is no break.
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

// Takes the services straight away, for a model made in C++; one declared in QML gets them in
// classBegin().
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
        // Events for other cards' photos arrive here too. The URL is compared on arrival, so a
        // change of dish needs no new subscription, and the empty check keeps a card without a
        // photo from matching an event without a URL.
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
    // A contrast of exactly 3 still keeps the design's colour; at 2.9 the better of basic_1 and
    // basic_3 replaces it.
    if (ToolsColor::contrast(preferred, card) >= 3) {
        return preferred;
    }
    return ToolsColor::mostReadableOn(card, {key("basic_1"), key("basic_3")});
}

bool WidgetRecommendationModel::hasBackgroundDish() const
{
    return design().designConfig().backgroundDish().has_value();
}

// Formats a dish into display texts and passes the image URL through unchanged. The currency
// begins with a no-break space and so brings its own gap from the price.
QVariantMap WidgetRecommendationModel::texts(const Recommendation &dish, const QString &currencySign)
{
    QString weight = dish.weight > Decimal() ? ToolsMapperDecimal::roundPrice_optionalDot(dish.weight) : QString();
    if (!dish.weightType.isEmpty()) {
        weight += QLatin1Char(' ') + dish.weightType;
    }
    return {
        {QStringLiteral("name"), UpperCaseExtension::toUpperCaseIfDefault(ToolsRichText::prepareDishName(dish.name))},
        {QStringLiteral("weight"), weight},
        {QStringLiteral("price"), ToolsMapperDecimal::money(dish.price)},
        {QStringLiteral("currency"),
         UpperCaseExtension::toUpperCaseIfDefault(QStringLiteral("\u00A0") + currencySign)},
        {QStringLiteral("imageUrl"), dish.imageUrl},
    };
}

// Used both for measuring in nameSizeFor() and for drawing in nameStyle(). The two must stay the
// same, or a name that was found to fit could wrap differently on the card.
TextStyle WidgetRecommendationModel::baseNameStyle(const ServiceQuorelDesign &design, double size)
{
    return smallStyle(design)
        .withFontSize(size)
        .withLineHeight(7.0 / 6.0)
        .withVariation(QStringLiteral("wght"), 600)
        .withVariation(QStringLiteral("wdth"), 80);
}

double WidgetRecommendationModel::nameSizeFor(const ServiceQuorelDesign &design, const QString &name, double cardWidth, bool single)
{
    // The padding is taken off on both sides, which leaves the width that the name can use.
    const double width = cardWidth - 2 * paddingFor(cardWidth, single);
    // The starting size grows with the card, 12 for a width of 176, rounded down and capped. A
    // width of 200 gives 13.6 and so starts at 13, if the cap allows it.
    double size = std::min(std::floor(12 * cardWidth / 176), maxNameSize);
    // Goes down one unit at a time until the name fits its lines without a cut word, so the result
    // is the largest fitting size among those tried.
    while (size > minNameSize && !fitsLines(name, baseNameStyle(design, size), width, nameLines)) {
        size -= 1;
    }
    // A narrow card can start below the minimum, where the loop never runs, and a step can pass
    // below it. The minimum then wins, even if the name does not fit.
    return std::max(size, minNameSize);
}

void WidgetRecommendationModel::setDish(const QVariantMap &value)
{
    // An equal map emits nothing, so that setting the same dish again does not make the bindings
    // run.
    if (value != m_dish) {
        m_dish = value;
        emit changed();
    }
}

void WidgetRecommendationModel::setSingle(bool value)
{
    if (value != m_single) {
        m_single = value;
        emit changed();
    }
}

void WidgetRecommendationModel::setCardWidth(double value)
{
    // A view can report a width of 0 before it is laid out. Such values are ignored, and the last
    // usable width stays.
    if (value > 0 && value != m_cardWidth) {
        m_cardWidth = value;
        emit changed();
    }
}

void WidgetRecommendationModel::setNameSize(double value)
{
    // As with the width, zero and negative sizes are ignored, so the font always has a usable size
    // from here.
    if (value > 0 && value != m_nameSize) {
        m_nameSize = value;
        emit changed();
    }
}

QColor WidgetRecommendationModel::cardColor() const
{
    // The image service may have no colour for this photo yet. The design's plain_1 fills in until
    // a refresh finds one.
    if (const auto color = m_dishImages->getColor(imageUrl())) {
        return *color;
    }
    return key("plain_1");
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
    const QColor color = design().configSwitch([this](B) { return key("basic_3"); }, [this](C) { return key("basic_2"); },
                                               [&](M) { return key(dark ? "basic_3" : "basic_1"); });
    // Takes the size passed to setNameSize() and does no fitting here, so whoever sets it has to
    // run nameSizeFor() first.
    return baseNameStyle(design(), m_nameSize).withColor(readableOn(cardColor(), color));
}

// The common style of weight, price and currency, which keeps them alike in size and line height.
// With a unit of 1.5 the font size is 12 * 1.5 = 18.
TextStyle WidgetRecommendationModel::rowStyle(bool withAxes) const
{
    // The unit comes from the card's width in window pixels: it is scaled already.
    TextStyle style = smallStyle(design()).withFontSize(12 * unit()).withLineHeight(7.0 / 6.0);
    if (withAxes) {
        style = style.withVariation(QStringLiteral("wght"), 600).withVariation(QStringLiteral("wdth"), 80);
    }
    return style;
}

TextStyle WidgetRecommendationModel::weightStyle() const
{
    // The basic preset alone sets the weight and width axes; the price and the currency follow the
    // same rule.
    const bool basic = design().activePreset() == DesignPreset::basic;
    return rowStyle(basic).withColor(readableOn(
        cardColor(), design().colorSwitch(QStringLiteral("dark_1"), QStringLiteral("dark_1"), QStringLiteral("basic_2"))));
}

TextStyle WidgetRecommendationModel::priceStyle() const
{
    const bool basic = design().activePreset() == DesignPreset::basic;
    const bool dark = design().isDark();
    const char *modern = dark ? "basic_3" : "secondary";
    QColor color;
    // With a background dish the price colour comes from the preset alone. The colour configured
    // for product prices is asked for just in the other case, and there it goes before the
    // preset's keys.
    if (hasBackgroundDish()) {
        color = design().colorSwitch(QStringLiteral("basic_3"), QStringLiteral("general"), QString::fromLatin1(modern));
    } else {
        const auto configured = design().designConfig().productListPriceTextColor();
        color = configured.value_or(
            design().colorSwitch(QStringLiteral("general"), QStringLiteral("general"), QString::fromLatin1(modern)));
    }
    return rowStyle(basic).withColor(readableOn(cardColor(), color));
}

TextStyle WidgetRecommendationModel::currencyStyle() const
{
    const bool basic = design().activePreset() == DesignPreset::basic;
    // In the basic preset the currency takes the price's key, basic_3, over a background dish, and
    // the quieter dark_1 without one.
    const QString basicKey = hasBackgroundDish() ? QStringLiteral("basic_3") : QStringLiteral("dark_1");
    return rowStyle(basic).withColor(
        readableOn(cardColor(), design().colorSwitch(basicKey, QStringLiteral("dark_1"), QStringLiteral("basic_2"))));
}

QColor WidgetRecommendationModel::surroundColor() const
{
    return design().color(QStringLiteral("basic_1"));
}
