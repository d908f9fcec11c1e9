/*
 * Prepares the card of a known client from the order in the current context. refresh() takes the
 * client and loyalty data in one pass, stores the finished texts and flags, and emits changed()
 * once, so the views never see a half-updated card. Labels, colours and styles are not stored but
 * fetched on each read, which is why a scale change only forwards the signal.
 */
#include "app/viewmodels/widget_client_model.h"

#include "app/app_translates.h"
#include "app/libs/extensions/upper_case_extension.h"
#include "app/libs/quorel_core/services/service_quorel_design.h"
#include "app/services/service_app_context.h"
#include "support/ui/service_display_scale.h"
#include "app/tools/tools_mapper_decimal.h"
#include "app/viewmodels/greeting_card_styles.h"
#include "support/di/service_registry.h"

WidgetClientModel::WidgetClientModel(QObject *parent) : QObject(parent)
{
    connect(di::get<ServiceQuorelDesign>().get(), &ServiceQuorelDesign::designChanged, this, &WidgetClientModel::refresh);
    connect(di::get<ServiceDisplayScale>().get(), &ServiceDisplayScale::scaleChanged, this, &WidgetClientModel::changed);
    m_contextService = di::get<ServiceAppContext>();
    // Connected before the first refresh() below, which needs m_contextService to be set.
    connect(m_contextService.get(), &ServiceAppContext::contextChanged, this, &WidgetClientModel::refresh);
    refresh();
}

WidgetClientModel::~WidgetClientModel() = default;

void WidgetClientModel::refresh()
{
    const auto &context = m_contextService->appContext();
    const std::optional<Order> order = context ? context->order : std::nullopt;
    // Missing data falls back to default objects from here on, so the fields below can be read
    // without checking the order or client again.
    const Loyalty loyalty = order ? order->loyalty : Loyalty();
    const Client client = (order && order->client) ? *order->client : Client();

    // Only the client decides visibility: an order with loyalty data but no client keeps the card
    // hidden.
    m_shown = order && order->client.has_value();
    // A single promotion is enough to switch this mode off. With two recommendations and no
    // promotions the card shows the title at height 416; add one promotion and the client greeting
    // takes its place, with height 200 if that greeting is empty.
    m_recommendationsMode = !loyalty.recommendations.isEmpty() && loyalty.promotions.isEmpty();
    m_message = m_recommendationsMode ? AppTranslates::toUpperCaseIfDefault(AppTranslates::recommendationsTitle)
                                      : UpperCaseExtension::toUpperCaseIfDefault(loyalty.clientGreetingMessage);
    m_tall = m_recommendationsMode || !loyalty.clientGreetingMessage.isEmpty();
    m_name = UpperCaseExtension::toUpperCaseIfDefault(client.name);
    m_showBonus = loyalty.bonusEarnEnabled;
    // The balance goes to the formatter as a whole number, through long long.
    m_bonusText = ToolsMapperDecimal::roundPrice_optionalDot(Decimal(static_cast<long long>(loyalty.clientPointsTotal)));
    emit changed();
}

QColor WidgetClientModel::cardColor() const
{
    return GreetingCardStyles::cardColor();
}

QString WidgetClientModel::greetingLabel() const
{
    return AppTranslates::toString(AppTranslates::profileGreeting);
}

TextStyle WidgetClientModel::labelStyle() const
{
    return GreetingCardStyles::small().withColor(GreetingCardStyles::labelColor());
}

TextStyle WidgetClientModel::nameStyle() const
{
    return GreetingCardStyles::name().withColor(GreetingCardStyles::labelColor());
}

QString WidgetClientModel::bonusLabel() const
{
    return AppTranslates::toString(AppTranslates::pluralBonusZero);
}

TextStyle WidgetClientModel::messageStyle() const
{
    return GreetingCardStyles::medium().withColor(GreetingCardStyles::textColor());
}
