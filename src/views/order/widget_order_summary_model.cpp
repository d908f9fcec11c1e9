#include "views/order/widget_order_summary_model.h"

#include "core/app_translates.h"
#include "quorel/services/service_quorel_design.h"
#include "core/tools/tools_color.h"
#include "core/tools/tools_mapper_decimal.h"
#include "views/view_services.h"
#include "configs/config.h"
#include "views/singletons/widget_styles.h"
#include "views/view_design.h"
#include "support/tools/tools_mapper.h"

using namespace view_design;

WidgetOrderSummaryModel::WidgetOrderSummaryModel(const ViewServices &services, QObject *parent)
    : QObject(parent), ViewDesign(services.design()), m_config(services.config())
{
}

TextStyle WidgetOrderSummaryModel::small2(const QColor &color) const
{
    return design().textStyle(DesignTextStyle::small_2).withColor(color);
}

// The modern summary's text key: "basic_1" is the light text on the light theme's panel; the dark
// theme's "basic_1" is near black, unreadable on its dark panel, where "basic_3" is the light one.
ModernColorKey WidgetOrderSummaryModel::modernText() const
{
    return design().isDark() ? ModernColorKey(DesignColor::basic_3) : ModernColorKey(DesignColor::basic_1);
}

void WidgetOrderSummaryModel::refresh(const Order &order, RoundingRule rule)
{
    m_order = order;
    m_rule = rule;
    emit changed();
}

Decimal WidgetOrderSummaryModel::total(const Order &order, RoundingRule rule)
{
    const auto spent = Decimal::tryParse(ToolsMapper::twoAfterDot(order.loyalty.orderPointsSpent));
    const Decimal total = order.getTotalPrice() - order.discountAmount - spent.value_or(Decimal(0));
    return ToolsMapperDecimal::roundByRule(total, rule);
}

QString WidgetOrderSummaryModel::costLabel() const
{
    return AppTranslates::toUpperCaseIfDefault(AppTranslates::orderSummaryName);
}

QString WidgetOrderSummaryModel::costText() const
{
    return ToolsMapperDecimal::money(m_order.getTotalPrice());
}

TextStyle WidgetOrderSummaryModel::costStyle() const
{
    return small2(design().colorSwitch(DesignColor::basic_3, DesignColor::basic_1, modernText()));
}

QString WidgetOrderSummaryModel::discountLabel() const
{
    return AppTranslates::toUpperCaseIfDefault(AppTranslates::orderSummaryDiscount);
}

double WidgetOrderSummaryModel::discountValue() const
{
    return m_order.discountAmount.toDouble();
}

QString WidgetOrderSummaryModel::discountPrefix() const
{
    // An em dash, no blank after it.
    return hasDiscount() ? QStringLiteral("\u2014") : QString();
}

int WidgetOrderSummaryModel::discountPrecision() const
{
    return ToolsMapperDecimal::decimalPlaces(m_order.discountAmount);
}

TextStyle WidgetOrderSummaryModel::discountStyle() const
{
    return small2(hasDiscount() ? appliedColor() : mutedColor());
}

TextStyle WidgetOrderSummaryModel::discountCurrencyStyle() const
{
    return hasDiscount() ? labelStyle() : small2(mutedColor());
}

QString WidgetOrderSummaryModel::pointsLabel() const
{
    return AppTranslates::toUpperCaseIfDefault(AppTranslates::orderSummaryPoints);
}

QString WidgetOrderSummaryModel::pointsText() const
{
    return ToolsMapper::roundPrice_optionalDot(m_order.loyalty.orderPointsSpent);
}

TextStyle WidgetOrderSummaryModel::pointsStyle() const
{
    return small2(hasPointsSpent() ? appliedColor() : mutedColor());
}

QString WidgetOrderSummaryModel::totalLabel() const
{
    return AppTranslates::toUpperCaseIfDefault(AppTranslates::orderSummaryTotal);
}

TextStyle WidgetOrderSummaryModel::totalLabelStyle() const
{
    return design().textStyle(DesignTextStyle::medium).withColor(labelColor());
}

double WidgetOrderSummaryModel::totalValue() const
{
    return total(m_order, m_rule).toDouble();
}

int WidgetOrderSummaryModel::totalPrecision() const
{
    return ToolsMapperDecimal::decimalPlaces(total(m_order, m_rule));
}

TextStyle WidgetOrderSummaryModel::totalStyle() const
{
    return design().textStyle(DesignTextStyle::basic)
        .withColor(byPreset(DesignColor::plain_2, DesignColor::secondary, DesignColor::secondary, modernText()));
}

TextStyle WidgetOrderSummaryModel::labelStyle() const
{
    return small2(labelColor());
}

QString WidgetOrderSummaryModel::currencyText() const
{
    return QStringLiteral(" ") + m_config->currencySign();
}

QColor WidgetOrderSummaryModel::dividerColor() const
{
    return byPreset(DesignColor::basic_2, DesignColor::secondary, DesignColor::basic_3, modernText());
}

QColor WidgetOrderSummaryModel::labelColor() const
{
    const ServiceQuorelDesign &d = design();
    if (d.activePreset() == DesignPreset::classic) {
        // The classic text keys are the page colour "basic_3" and its opposite "basic_1":
        // whichever stands out on the page.
        return ToolsColor::mostReadableOn(WidgetStyles::pageColor(d),
                                          {d.color(DesignColor::basic_1), d.color(DesignColor::basic_3)});
    }
    return d.configSwitch([](B preset) { return preset.color(DesignColor::plain_2); }, [](C) { return QColor(); },
                          [this](M preset) { return preset.color(modernText()); });
}

QColor WidgetOrderSummaryModel::appliedColor() const
{
    return byPreset(DesignColor::green, DesignColor::secondary, DesignColor::secondary, modernText());
}

QColor WidgetOrderSummaryModel::mutedColor() const
{
    // Classic would mute with "basic_3", the page colour itself, hiding the amount: it mutes
    // with "dark_1", the grey of its secondary texts. Basic's light "basic_2" (D8D8D8) all but
    // vanishes on its white page: it takes whichever of its greys stands out there ("dark_1",
    // 606060, in the light theme; "basic_2", 646464, in the dark one).
    if (design().activePreset() == DesignPreset::basic) {
        return ToolsColor::mostReadableOn(WidgetStyles::pageColor(design()),
                                          {design().color(DesignColor::basic_2), design().color(DesignColor::dark_1)});
    }
    return byPreset(DesignColor::basic_2, DesignColor::dark_1, DesignColor::dark_1, modernText());
}
