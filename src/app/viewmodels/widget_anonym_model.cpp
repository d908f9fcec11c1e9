/*
 * Keeps the card's texts and QR data as copies from the current app context, while colours and
 * styles are worked out on each read. A change of context or design runs refresh(), which takes
 * the texts again and emits the one signal that all properties share. A change of display scale
 * emits that signal alone, so that the styles are read again.
 */
#include "app/viewmodels/widget_anonym_model.h"

#include "app/libs/extensions/upper_case_extension.h"
#include "app/libs/quorel_core/services/service_quorel_design.h"
#include "app/services/service_app_context.h"
#include "support/ui/service_display_scale.h"
#include "app/viewmodels/greeting_card_styles.h"
#include "support/di/service_registry.h"

WidgetAnonymModel::WidgetAnonymModel(QObject *parent) : QObject(parent)
{
    connect(di::get<ServiceQuorelDesign>().get(), &ServiceQuorelDesign::designChanged, this, &WidgetAnonymModel::refresh);
    connect(di::get<ServiceDisplayScale>().get(), &ServiceDisplayScale::scaleChanged, this, &WidgetAnonymModel::changed);
    // Must be set before the first refresh(), which reads the context through it.
    m_contextService = di::get<ServiceAppContext>();
    connect(m_contextService.get(), &ServiceAppContext::contextChanged, this, &WidgetAnonymModel::refresh);
    refresh();
}

WidgetAnonymModel::~WidgetAnonymModel() = default;

void WidgetAnonymModel::refresh()
{
    const auto &context = m_contextService->appContext();
    // Without a context or an order a default Loyalty stands in, so that the fields below are
    // overwritten and nothing of an earlier order stays.
    const Loyalty loyalty = (context && context->order) ? context->order->loyalty : Loyalty();
    m_greeting = UpperCaseExtension::toUpperCaseIfDefault(loyalty.anonymousGreetingText);
    m_loyalty = UpperCaseExtension::toUpperCaseIfDefault(loyalty.anonymousLoyaltyText);
    m_qrData = loyalty.anonymousQrData;
    // QR data alone does not show the card: one of the two texts is needed.
    m_shown = context.has_value() && (!m_greeting.isEmpty() || !m_loyalty.isEmpty());
    emit changed();
}

QColor WidgetAnonymModel::cardColor() const
{
    return GreetingCardStyles::cardColor();
}

TextStyle WidgetAnonymModel::greetingStyle() const
{
    return GreetingCardStyles::medium().withColor(GreetingCardStyles::textColor());
}

TextStyle WidgetAnonymModel::loyaltyStyle() const
{
    return GreetingCardStyles::name().withColor(GreetingCardStyles::textColor());
}

QString WidgetAnonymModel::loyaltyStyledText() const
{
    // HexRgb gives "#rrggbb" without alpha, the form that the font tag takes.
    const QString accent = GreetingCardStyles::accentColor().name(QColor::HexRgb);
    QString styled;
    for (const DigitSpans::Span &span : loyaltySpans()) {
        // Styled text takes no line breaks of the text itself: each becomes a <br>.
        QString text = span.text.toHtmlEscaped();
        // Runs after the escaping, which would otherwise turn the tags into visible text. The pair
        // goes first: "a\r\nb" gets one break, where the single replacements would make two.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
        text.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
        text.replace(QLatin1Char('\r'), QStringLiteral("<br>"));
        styled += span.digits ? QStringLiteral("<font color=\"%1\">%2</font>").arg(accent, text) : text;
    }
    return styled;
}
