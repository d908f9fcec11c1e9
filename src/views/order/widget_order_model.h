#pragma once

#include "views/qml_view_model.h"
#include "views/view_design.h"
#include "views/view_services.h"
#include "quorel/models/text_style.h"
#include "core/models/app_context/app_context.h"
#include "views/order/order_rows_model.h"
#include "views/order/widget_order_item_price_width_controller.h"
#include "views/order/widget_order_summary_model.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QObject>
#include <QQmlEngine>

#include <memory>

class Config;
class ServiceDisplayScale;

class ServiceAppContext;

// The order view: the title bar, the order's lines, the loyalty tiles and the summary of the
// current display context (an empty order while there is none). Follows every new context, a
// design rebuild, a change of the display scale and the service-buttons flag; after each of
// these it starts the price column afresh and asks the view to scroll to the last line.
class WidgetOrderModel : public QmlViewModel, private view_design::ViewDesign {
    Q_OBJECT
    QML_ELEMENT

    // The service buttons (debug, settings) in the title bar; set by the home screen.
    Q_PROPERTY(bool serviceButtons READ serviceButtons WRITE setServiceButtons NOTIFY serviceButtonsChanged)

    Q_PROPERTY(QString titleText READ titleText NOTIFY changed)
    Q_PROPERTY(TextStyle titleStyle READ titleStyle NOTIFY changed)
    Q_PROPERTY(QColor titleBarColor READ titleBarColor NOTIFY changed)
    Q_PROPERTY(QColor serviceIconColor READ serviceIconColor NOTIFY changed)

    Q_PROPERTY(OrderRowsModel *rows READ rows CONSTANT)
    // The column every price box of the rows takes its width from.
    Q_PROPERTY(WidgetOrderItemPriceWidthController *priceColumn READ priceColumn CONSTANT)
    // Set by each update: once the view has laid it out, it scrolls to the last line and calls
    // `scrolled`.
    Q_PROPERTY(bool scrollPending READ scrollPending NOTIFY scrollPendingChanged)
    Q_PROPERTY(WidgetOrderSummaryModel *summary READ summary CONSTANT)

    // Loyalty tiles: none at all without loyalty; the bonus tile only while points are earned.
    Q_PROPERTY(bool showTiles READ showTiles NOTIFY changed)
    Q_PROPERTY(bool showBonusTile READ showBonusTile NOTIFY changed)
    // Tile title and number styles; their colour is the tile's text colour.
    Q_PROPERTY(TextStyle tileTitleStyle READ tileTitleStyle NOTIFY changed)
    Q_PROPERTY(TextStyle tileNumberStyle READ tileNumberStyle NOTIFY changed)
    Q_PROPERTY(QString promotionsTitle READ promotionsTitle NOTIFY changed)
    Q_PROPERTY(QString promotionsText READ promotionsText NOTIFY changed)
    Q_PROPERTY(QColor promotionsTileColor READ promotionsTileColor NOTIFY changed)
    Q_PROPERTY(QColor promotionsTextColor READ promotionsTextColor NOTIFY changed)
    Q_PROPERTY(QString bonusTitle READ bonusTitle NOTIFY changed)
    Q_PROPERTY(double bonusValue READ bonusValue NOTIFY changed)
    Q_PROPERTY(QString bonusPrefix READ bonusPrefix NOTIFY changed)
    Q_PROPERTY(QString bonusSeparator READ bonusSeparator CONSTANT)
    Q_PROPERTY(QColor bonusTileColor READ bonusTileColor NOTIFY changed)
    Q_PROPERTY(QColor bonusTextColor READ bonusTextColor NOTIFY changed)

public:
    // QML's: the services come in classBegin().
    explicit WidgetOrderModel(QObject *parent = nullptr);
    WidgetOrderModel(const ViewServices &services, QObject *parent = nullptr);
    ~WidgetOrderModel() override;

    bool serviceButtons() const { return m_serviceButtons; }
    void setServiceButtons(bool value);

    QString titleText() const;
    TextStyle titleStyle() const;
    QColor titleBarColor() const;
    QColor serviceIconColor() const;
    OrderRowsModel *rows() const { return m_rows; }
    WidgetOrderItemPriceWidthController *priceColumn() const { return m_priceColumn; }
    bool scrollPending() const { return m_scrollPending; }
    WidgetOrderSummaryModel *summary() const { return m_summary; }

    bool showTiles() const { return m_order.loyalty.loyaltyEnabled; }
    bool showBonusTile() const { return showTiles() && m_order.loyalty.bonusEarnEnabled; }
    TextStyle tileTitleStyle() const;
    TextStyle tileNumberStyle() const;
    QString promotionsTitle() const;
    QString promotionsText() const;
    QColor promotionsTileColor() const;
    QColor promotionsTextColor() const;
    QString bonusTitle() const;
    double bonusValue() const;
    QString bonusPrefix() const;
    static QString bonusSeparator() { return QStringLiteral(" "); }
    QColor bonusTileColor() const;
    QColor bonusTextColor() const;

    const Order &order() const { return m_order; }

    // The settings button: the PIN dialog when a PIN is set, then the connect or status dialog.
    Q_INVOKABLE void onTapSettings();
    // The debug button: the PIN dialog when a PIN is set, then the debug settings screen.
    Q_INVOKABLE void onTapDebug();

    // Reads the current context again and refreshes the view.
    Q_INVOKABLE void refresh();
    // The view has scrolled to the last line of the latest update.
    Q_INVOKABLE void scrolled();
    // Where the list stands at its end, given the tops of its rows: the first row top at or
    // below the plain end (content less view height), so that the last row shows whole and the
    // top row is not cut by the list's edge; the plain end when no row top fits.
    Q_INVOKABLE static double scrollEnd(const QList<double> &rowTops, double contentHeight, double viewHeight);

signals:
    void changed();
    void serviceButtonsChanged();
    // The view was refreshed: a new context, design or scale, or the service buttons.
    void refreshed();
    void scrollPendingChanged();

private:
    void attach(const ViewServices &services) override;
    static QCoro::Task<> openSettings(ViewServices services);
    static QCoro::Task<> openDebug(ViewServices services);
    QColor colorByPreset(BasicColorKey basic, ClassicColorKey classic, ModernColorKey modern) const;
    bool hasPromotionsApplied() const { return m_order.loyalty.promotionsApplied > 0; }
    bool hasPointsEarned() const { return m_order.loyalty.orderPointsEarned > 0; }
    void announceRefresh();

    Order m_order;
    RoundingRule m_rule = RoundingRule::down;
    bool m_serviceButtons = false;
    bool m_scrollPending = false;
    OrderRowsModel *m_rows;
    WidgetOrderItemPriceWidthController *m_priceColumn;
    WidgetOrderSummaryModel *m_summary = nullptr;
    std::shared_ptr<ServiceAppContext> m_contextService;
    std::shared_ptr<Config> m_config;
    // Kept for the service buttons' dialogs, which outlive a tap.
    ViewServices m_services;
};
