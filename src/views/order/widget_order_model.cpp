#include "views/order/widget_order_model.h"

#include "core/app_translates.h"
#include "quorel/services/service_quorel_design.h"
#include "core/models/events.h"
#include "core/services/service_app_context.h"
#include "support/ui/service_display_scale.h"
#include "core/services/service_payloads.h"
#include "core/services/service_terminals.h"
#include "views/service/dialog_connect_state.h"
#include "views/service/dialog_status.h"
#include "configs/config.h"
#include "core/tools/tools_color.h"
#include "views/order/order_view_styles.h"
#include "views/debug/screen_debug_state.h"
#include "views/service/service_access_gate.h"
#include "views/order/order_row_builder.h"
#include "views/view_design.h"
#include "support/async/run_detached.h"
#include "views/view_services.h"
#include "support/logger/logger_extension.h"
#include "support/tools/tools_navigator.h"

#include <algorithm>
#include <optional>

using namespace view_design;

namespace {

// The texts of a tile with nothing to count (a grey tile): the preset's key while it can be read
// there (4.5:1, as the tile's title is small), else whichever of the text keys "basic_1" and
// "basic_3" stands out on the tile (the preset's own F8F8F8 on D8D8D8 was 1.34:1).
QColor readableOnEmptyTile(const ServiceQuorelDesign &design, const QColor &tile, const QColor &preferred)
{
    if (ToolsColor::contrast(preferred, tile) >= 4.5) {
        return preferred;
    }
    return ToolsColor::mostReadableOn(tile, {preferred, design.color(DesignColor::basic_1),
                                             design.color(DesignColor::basic_3)});
}

} // namespace

WidgetOrderModel::WidgetOrderModel(QObject *parent)
    : QmlViewModel(parent),
      m_rows(new OrderRowsModel(this)),
      m_priceColumn(new WidgetOrderItemPriceWidthController(this))
{
}

WidgetOrderModel::WidgetOrderModel(const ViewServices &services, QObject *parent) : WidgetOrderModel(parent)
{
    attach(services);
}

void WidgetOrderModel::attach(const ViewServices &services)
{
    setDesign(services.design());
    m_summary = new WidgetOrderSummaryModel(services, this);
    m_contextService = services.context();
    m_config = services.config();
    m_services = services;
    connect(designService(), &ServiceQuorelDesign::designChanged, this, &WidgetOrderModel::refresh);
    connect(services.scale().get(), &ServiceDisplayScale::scaleChanged, this, &WidgetOrderModel::refresh);
    connect(m_contextService.get(), &ServiceAppContext::contextChanged, this, &WidgetOrderModel::refresh);
    refresh();
}

WidgetOrderModel::~WidgetOrderModel() = default;

QColor WidgetOrderModel::colorByPreset(BasicColorKey basic, ClassicColorKey classic, ModernColorKey modern) const
{
    return design().colorSwitch(basic, classic, modern);
}

void WidgetOrderModel::setServiceButtons(bool value)
{
    if (value == m_serviceButtons) {
        return;
    }
    m_serviceButtons = value;
    emit serviceButtonsChanged();
    // The home screen redraws the order view with the new flag.
    announceRefresh();
}

void WidgetOrderModel::announceRefresh()
{
    m_priceColumn->reset();
    if (!m_scrollPending) {
        m_scrollPending = true;
        emit scrollPendingChanged();
    }
    emit refreshed();
}

void WidgetOrderModel::scrolled()
{
    if (m_scrollPending) {
        m_scrollPending = false;
        emit scrollPendingChanged();
    }
}

double WidgetOrderModel::scrollEnd(const QList<double> &rowTops, double contentHeight, double viewHeight)
{
    const double plainEnd = std::max(0.0, contentHeight - viewHeight);
    if (plainEnd <= 0) {
        return 0;
    }
    // Half a pixel of slack: row tops are laid out in fractional pixels.
    std::optional<double> end;
    for (const double top : rowTops) {
        if (top >= plainEnd - 0.5 && top < contentHeight && (!end || top < *end)) {
            end = top;
        }
    }
    return end && *end > plainEnd ? *end : plainEnd;
}

void WidgetOrderModel::refresh()
{
    const auto &context = m_contextService->appContext();
    m_order = (context && context->order) ? *context->order : Order();
    m_rule = context ? context->roundingRule : RoundingRule::down;

    const OrderViewStyles styles = OrderViewStyles::of(design(), m_config->currencySign());
    QList<OrderRowsModel::Row> rows;
    for (qsizetype i = 0; i < m_order.orderItems.size(); ++i) {
        const OrderItem &item = m_order.orderItems[i];
        rows.append(OrderRowBuilder::rows(item, i == 0, styles));
        rows.append(OrderRowBuilder::lineEnd(item, i == m_order.orderItems.size() - 1));
    }
    m_rows->setRows(std::move(rows));
    m_summary->refresh(m_order, m_rule);
    emit changed();
    announceRefresh();
}

QString WidgetOrderModel::titleText() const
{
    QString title = AppTranslates::toUpperCaseIfDefault(AppTranslates::orderTitle);
    if (m_order.number) {
        title += QLatin1Char(' ') + *m_order.number;
    }
    return title;
}

TextStyle WidgetOrderModel::titleStyle() const
{
    return design().textStyle(DesignTextStyle::name).withColor(design().color(DesignColor::basic_3));
}

QColor WidgetOrderModel::titleBarColor() const
{
    return design().color(DesignColor::general);
}

QColor WidgetOrderModel::serviceIconColor() const
{
    return design().color(DesignColor::basic_1);
}

TextStyle WidgetOrderModel::tileTitleStyle() const
{
    return design().textStyle(DesignTextStyle::small_2);
}

TextStyle WidgetOrderModel::tileNumberStyle() const
{
    return design().textStyleSwitch(DesignTextStyle::basic, DesignTextStyle::title, DesignTextStyle::basic);
}

QString WidgetOrderModel::promotionsTitle() const
{
    return AppTranslates::toUpperCaseIfDefault(AppTranslates::orderPromotions);
}

QString WidgetOrderModel::promotionsText() const
{
    return QString::number(m_order.loyalty.promotionsApplied);
}

QColor WidgetOrderModel::promotionsTileColor() const
{
    return hasPromotionsApplied()
        ? colorByPreset(DesignColor::general, DesignColor::general, DesignColor::plain_1)
        : colorByPreset(DesignColor::basic_2, DesignColor::superdark, DesignColor::dark_1);
}

QColor WidgetOrderModel::promotionsTextColor() const
{
    if (hasPromotionsApplied()) {
        return colorByPreset(DesignColor::basic_3, DesignColor::basic_3, DesignColor::basic_1);
    }
    return readableOnEmptyTile(design(), promotionsTileColor(),
                               colorByPreset(DesignColor::basic_1, DesignColor::basic_1, DesignColor::basic_3));
}

QString WidgetOrderModel::bonusTitle() const
{
    return AppTranslates::toUpperCaseIfDefault(m_order.client ? AppTranslates::orderFutureBonuses
                                                              : AppTranslates::orderFutureBonusesAnonym);
}

double WidgetOrderModel::bonusValue() const
{
    return double(m_order.loyalty.orderPointsEarned);
}

QString WidgetOrderModel::bonusPrefix() const
{
    return m_order.loyalty.orderPointsEarned >= 1 ? QStringLiteral("+ ") : QString();
}

QColor WidgetOrderModel::bonusTileColor() const
{
    return hasPointsEarned()
        ? colorByPreset(DesignColor::secondary, DesignColor::general, DesignColor::secondary)
        : colorByPreset(DesignColor::basic_2, DesignColor::superdark, DesignColor::dark_1);
}

QColor WidgetOrderModel::bonusTextColor() const
{
    if (!hasPointsEarned()) {
        return readableOnEmptyTile(design(), bonusTileColor(), design().color(DesignColor::plain_1));
    }
    if (const auto configured = design().designConfig().buttonSecondaryTextColor()) {
        return *configured;
    }
    if (design().activePreset() == DesignPreset::modern) {
        // The modern tile is "secondary", the accent: of the two text keys, the one that stands
        // out on it.
        return ToolsColor::mostReadableOn(bonusTileColor(),
                                          {design().color(DesignColor::basic_3), design().color(DesignColor::basic_1)});
    }
    // Classic's tile is "general", as its promotions tile beside it: the same text key as there
    // ("dark_1", grey on that gold, could not be read).
    return design().color(DesignColor::basic_3);
}

void WidgetOrderModel::onTapSettings()
{
    runDetached(openSettings(m_services), QStringLiteral("WidgetOrderModel.openSettings"));
}

QCoro::Task<> WidgetOrderModel::openSettings(ViewServices services)
{
    // A tap while a dialog is open (the second tap of a double tap, a bouncing touch screen)
    // opens nothing more: the first tap's dialog is already up, since a dialog is pushed before
    // its flow first waits.
    if (services.navigator()->depth() > 0) {
        co_return;
    }
    auto unlocking = ServiceAccessGate::unlock(services);
    if (!co_await unlocking) {
        co_return;
    }
    if (services.payloads()->payload()) {
        co_await DialogStatus::show(services);
    } else {
        co_await DialogConnectState::show(services, true);
    }
}

void WidgetOrderModel::onTapDebug()
{
    // One page at a time: a tap while another route is open does nothing.
    if (m_services.navigator()->depth() > 0) {
        return;
    }
    runDetached(openDebug(m_services), QStringLiteral("WidgetOrderModel.onTapDebug"));
}

QCoro::Task<> WidgetOrderModel::openDebug(ViewServices services)
{
    // A named task: GCC 12 mishandles a co_await on a temporary inside a condition.
    auto unlocking = ServiceAccessGate::unlock(services);
    if (co_await unlocking) {
        co_await ScreenDebugState::show(services);
    }
}
