/*
 * Prepares the anonymous card's greeting and loyalty text and fits them into the area the view
 * reports. A change of context, design or display scale reloads the texts in refresh(); a change
 * of width or height goes straight to fit(). fit() measures trial sizes through contentHeight()
 * and stores one font factor and two line limits, from which the style getters derive the final
 * fonts. The services must be attached before any of this runs.
 */
#include "views/home/widget_anonym_model.h"

#include "core/libs/extensions/upper_case_extension.h"
#include "quorel/services/service_quorel_design.h"
#include "core/services/service_app_context.h"
#include "support/ui/service_display_scale.h"
#include "views/home/greeting_card_styles.h"
#include "core/tools/text_fit.h"
#include "views/view_services.h"

#include <algorithm>
#include <cmath>

WidgetAnonymModel::WidgetAnonymModel(QObject *parent) : QmlViewModel(parent) {}

WidgetAnonymModel::WidgetAnonymModel(const ViewServices &services, QObject *parent) : WidgetAnonymModel(parent)
{
    attach(services);
}

void WidgetAnonymModel::attach(const ViewServices &services)
{
    m_design = services.design();
    m_scale = services.scale();
    m_contextService = services.context();
    connect(m_design.get(), &ServiceQuorelDesign::designChanged, this, &WidgetAnonymModel::refresh);
    connect(m_scale.get(), &ServiceDisplayScale::scaleChanged, this, &WidgetAnonymModel::refresh);
    connect(m_contextService.get(), &ServiceAppContext::contextChanged, this, &WidgetAnonymModel::refresh);
    refresh();
}

WidgetAnonymModel::~WidgetAnonymModel() = default;

void WidgetAnonymModel::refresh()
{
    const auto &context = m_contextService->appContext();
    const Loyalty loyalty = (context && context->order) ? context->order->loyalty : Loyalty();
    m_greeting = UpperCaseExtension::toUpperCaseIfDefault(loyalty.anonymousGreetingText);
    m_loyalty = UpperCaseExtension::toUpperCaseIfDefault(loyalty.anonymousLoyaltyText);
    m_qrData = loyalty.anonymousQrData;
    m_shown = context.has_value() && (!m_greeting.isEmpty() || !m_loyalty.isEmpty());
    // Fitting needs the new texts and m_shown, and comes before the signals so that listeners read
    // matching values.
    fit();
    emit changed();
    emit fitChanged();
}

void WidgetAnonymModel::setTextWidth(double width)
{
    if (width != m_textWidth) {
        m_textWidth = width;
        fit();
        emit fitChanged();
    }
}

void WidgetAnonymModel::setTextHeight(double height)
{
    if (height != m_textHeight) {
        m_textHeight = height;
        fit();
        emit fitChanged();
    }
}

double WidgetAnonymModel::textSpacing() const
{
    return m_scale->scaleH(20);
}

double WidgetAnonymModel::contentHeight(double factor) const
{
    double height = 0;
    if (!m_greeting.isEmpty()) {
        height += TextFit::wrappedHeight(m_greeting, scaled(designGreetingStyle(), factor), m_textWidth);
    }
    if (showLoyaltyText()) {
        height += textSpacing() + TextFit::wrappedHeight(m_loyalty, scaled(designLoyaltyStyle(), factor), m_textWidth);
    }
    return height;
}

// With a floor of 16, a size of 40 at factor 0.5 gives 20, and at 0.3 gives 16 instead of 12. A
// size of 12 stays 12 at any factor.
TextStyle WidgetAnonymModel::scaled(const TextStyle &style, double factor) const
{
    const double size = style.fontSizeOrZero();
    if (factor >= 1 || size <= 0) {
        return style;
    }
    // Never below the floor, and a text designed smaller than the floor keeps its size.
    const double floorSize = std::min(size, m_scale->scaleF(minFontSize));
    return style.withFontSize(std::max(floorSize, size * factor));
}

void WidgetAnonymModel::fit()
{
    // Reset first, because the early returns below leave these values as the result.
    m_fontScale = 1;
    m_greetingMaxLines = unlimitedLines;
    m_loyaltyMaxLines = unlimitedLines;
    if (!m_shown || m_textWidth <= 0 || m_textHeight <= 0) {
        return;
    }
    // Below this factor every text stands at its floor.
    const double floorSize = m_scale->scaleF(minFontSize);
    double floorFactor = 1;
    for (const TextStyle &style : {designGreetingStyle(), designLoyaltyStyle()}) {
        if (style.fontSizeOrZero() > 0) {
            // The largest font decides, as it reaches the floor last: with a floor of 16, sizes 40
            // and 32 give 0.4 and 0.5, so 0.4 is kept. With no size above the floor the factor
            // stays 1 and nothing shrinks.
            floorFactor = std::min(floorFactor, floorSize / style.fontSizeOrZero());
        }
    }
    // Half a pixel of slack for the rounding of laid-out lines.
    const double room = m_textHeight + 0.5;
    double factor = 1;
    // Going down from full size finds the largest step that fits. The steps may stop short of the
    // floor: with a floor factor of 0.42 they end near 0.45, and the check after the loop then
    // tries 0.42 itself.
    while (contentHeight(factor) > room && factor - 0.05 >= floorFactor) {
        factor -= 0.05;
    }
    if (contentHeight(factor) > room && floorFactor < factor) {
        factor = floorFactor;
    }
    // Stored before the line limits are worked out, since greetingStyle() and loyaltyStyle() read
    // it.
    m_fontScale = factor;
    if (contentHeight(factor) <= room) {
        return;
    }
    // Even the smallest size is too big: the loyalty text keeps at least a line, the greeting
    // what is left, and each ends in an ellipsis.
    const TextStyle greeting = greetingStyle();
    const TextStyle loyalty = loyaltyStyle();
    const double greetingLine = TextFit::lineHeight(greeting);
    const double loyaltyLine = TextFit::lineHeight(loyalty);
    const double spacing = showLoyaltyText() && !m_greeting.isEmpty() ? textSpacing() : 0;
    const double loyaltyRoom = showLoyaltyText() ? loyaltyLine + loyalty.topInset() + loyalty.bottomInset() : 0;
    if (!m_greeting.isEmpty()) {
        const double greetingRoom = room - loyaltyRoom - spacing - greeting.topInset() - greeting.bottomInset();
        // Without insets, a room of 200.5, a loyalty line of 30, spacing of 20 and a greeting line
        // of 40 leave 150.5, so 3 lines. The cap at the lines the greeting really takes hands
        // unused room to the loyalty text.
        m_greetingMaxLines = std::clamp(int(std::floor(greetingRoom / greetingLine)), 1,
                                        TextFit::lineCount(m_greeting, greeting, m_textWidth));
    }
    if (showLoyaltyText()) {
        const double greetingHeight = m_greeting.isEmpty()
            ? 0
            : m_greetingMaxLines * greetingLine + greeting.topInset() + greeting.bottomInset();
        const double left = room - greetingHeight - spacing - loyalty.topInset() - loyalty.bottomInset();
        // Continuing those numbers, 200.5 - 120 - 20 leaves 60.5, so 2 lines; a greeting of 2
        // lines would leave 100.5, so 3. One line is kept even when nothing is left.
        m_loyaltyMaxLines = std::max(1, int(std::floor(left / loyaltyLine)));
    }
}

QColor WidgetAnonymModel::cardColor() const
{
    return GreetingCardStyles::cardColor(*m_design);
}

TextStyle WidgetAnonymModel::designGreetingStyle() const
{
    return GreetingCardStyles::medium(*m_design).withColor(GreetingCardStyles::textColor(*m_design));
}

TextStyle WidgetAnonymModel::greetingStyle() const
{
    // Scaled from the design style, so repeated fits do not shrink an already shrunk font.
    return scaled(designGreetingStyle(), m_fontScale);
}

TextStyle WidgetAnonymModel::designLoyaltyStyle() const
{
    return GreetingCardStyles::name(*m_design).withColor(GreetingCardStyles::textColor(*m_design));
}

TextStyle WidgetAnonymModel::loyaltyStyle() const
{
    return scaled(designLoyaltyStyle(), m_fontScale);
}

QString WidgetAnonymModel::loyaltyStyledText() const
{
    const QString accent = GreetingCardStyles::accentColor(*m_design).name(QColor::HexRgb);
    QString styled;
    for (const DigitSpans::Span &span : loyaltySpans()) {
        // Styled text takes no line breaks of the text itself: each becomes a <br>.
        QString text = span.text.toHtmlEscaped();
        // The pair is replaced before its single characters, or it would give two breaks. Escaping
        // has to come earlier still, or it would escape the inserted tags.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
        text.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        text.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
        // Passing both values in one arg() call keeps a "%1" inside the text from being taken for
        // a placeholder.
        styled += span.digits ? QStringLiteral("<font color=\"%1\">%2</font>").arg(accent, text) : text;
    }
    return styled;
}
