/*
 * Turns the current order's client and loyalty data into the values the client card shows.
 * attach() takes the services and connects their signals; refresh() then copies the texts and
 * flags into members. Colours, styles and fixed labels are computed at each read instead. The
 * design and context pointers are empty until attach() has run, so refresh() and the design-based
 * getters need it first.
 */
#include "views/home/widget_client_model.h"

#include "core/app_translates.h"
#include "core/libs/extensions/upper_case_extension.h"
#include "quorel/services/service_quorel_design.h"
#include "core/services/service_app_context.h"
#include "support/ui/service_display_scale.h"
#include "core/tools/tools_mapper_decimal.h"
#include "views/home/greeting_card_styles.h"
#include "views/view_services.h"

WidgetClientModel::WidgetClientModel(QObject *parent) : QmlViewModel(parent) {}

WidgetClientModel::WidgetClientModel(const ViewServices &services, QObject *parent) : WidgetClientModel(parent)
{
    attach(services);
}

void WidgetClientModel::attach(const ViewServices &services)
{
    m_design = services.design();
    m_contextService = services.context();
    connect(m_design.get(), &ServiceQuorelDesign::designChanged, this, &WidgetClientModel::refresh);
    // A new scale does not touch the stored texts and flags, so announcing the change is enough.
    connect(services.scale().get(), &ServiceDisplayScale::scaleChanged, this, &WidgetClientModel::changed);
    connect(m_contextService.get(), &ServiceAppContext::contextChanged, this, &WidgetClientModel::refresh);
    refresh();
}

WidgetClientModel::~WidgetClientModel() = default;

void WidgetClientModel::refresh()
{
    const auto &context = m_contextService->appContext();
    // A missing context or order falls back to default-constructed values, so the reads below need
    // no null checks of their own.
    const std::optional<Order> order = context ? context->order : std::nullopt;
    const Loyalty loyalty = order ? order->loyalty : Loyalty();
    const Client client = (order && order->client) ? *order->client : Client();

    m_shown = order && order->client.has_value();
    // Promotions switch the mode off: 3 recommendations and 1 promotion give the greeting message,
    // 3 and none give the recommendations title.
    m_recommendationsMode = !loyalty.recommendations.isEmpty() && loyalty.promotions.isEmpty();
    m_message = m_recommendationsMode ? AppTranslates::toUpperCaseIfDefault(AppTranslates::recommendationsTitle)
                                      : UpperCaseExtension::toUpperCaseIfDefault(loyalty.clientGreetingMessage);
    m_tall = m_recommendationsMode || !loyalty.clientGreetingMessage.isEmpty();
    m_name = UpperCaseExtension::toUpperCaseIfDefault(client.name);
    m_showBonus = loyalty.bonusEarnEnabled;
    // The cast to a whole number keeps a fraction from reaching the price formatter.
    m_bonusText = ToolsMapperDecimal::roundPrice_optionalDot(Decimal(static_cast<long long>(loyalty.clientPointsTotal)));
    emit changed();
}

QColor WidgetClientModel::cardColor() const
{
    return GreetingCardStyles::cardColor(*m_design);
}

QString WidgetClientModel::greetingLabel() const
{
    return AppTranslates::toString(AppTranslates::profileGreeting);
}

TextStyle WidgetClientModel::labelStyle() const
{
    return GreetingCardStyles::small(*m_design).withColor(GreetingCardStyles::labelColor(*m_design));
}

TextStyle WidgetClientModel::nameStyle() const
{
    return GreetingCardStyles::name(*m_design).withColor(GreetingCardStyles::labelColor(*m_design));
}

QString WidgetClientModel::bonusLabel() const
{
    return AppTranslates::toString(AppTranslates::pluralBonusZero);
}

TextStyle WidgetClientModel::messageStyle() const
{
    return GreetingCardStyles::medium(*m_design).withColor(GreetingCardStyles::textColor(*m_design));
}
