#pragma once

#include "views/view_design.h"
#include "quorel/models/text_style.h"
#include "core/models/app_context/order.h"
#include "core/models/app_context/rounding_rule.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>

#include <memory>

class Config;
struct ViewServices;

// The order summary: cost, discount, points spent and the total rounded by the context's rule,
// with their labels, texts, counter settings and colours for the active design.
class WidgetOrderSummaryModel : public QObject, private view_design::ViewDesign {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the order view model")

    Q_PROPERTY(QString costLabel READ costLabel NOTIFY changed)
    Q_PROPERTY(QString costText READ costText NOTIFY changed)
    Q_PROPERTY(TextStyle costStyle READ costStyle NOTIFY changed)

    Q_PROPERTY(QString discountLabel READ discountLabel NOTIFY changed)
    Q_PROPERTY(double discountValue READ discountValue NOTIFY changed)
    Q_PROPERTY(QString discountPrefix READ discountPrefix NOTIFY changed)
    Q_PROPERTY(int discountPrecision READ discountPrecision NOTIFY changed)
    Q_PROPERTY(TextStyle discountStyle READ discountStyle NOTIFY changed)
    Q_PROPERTY(TextStyle discountCurrencyStyle READ discountCurrencyStyle NOTIFY changed)

    Q_PROPERTY(QString pointsLabel READ pointsLabel NOTIFY changed)
    Q_PROPERTY(QString pointsText READ pointsText NOTIFY changed)
    Q_PROPERTY(TextStyle pointsStyle READ pointsStyle NOTIFY changed)

    Q_PROPERTY(QString totalLabel READ totalLabel NOTIFY changed)
    Q_PROPERTY(TextStyle totalLabelStyle READ totalLabelStyle NOTIFY changed)
    Q_PROPERTY(double totalValue READ totalValue NOTIFY changed)
    Q_PROPERTY(int totalPrecision READ totalPrecision NOTIFY changed)
    Q_PROPERTY(TextStyle totalStyle READ totalStyle NOTIFY changed)

    Q_PROPERTY(QString discountSeparator READ discountSeparator CONSTANT)
    Q_PROPERTY(QString totalSeparator READ totalSeparator CONSTANT)

    // Labels and the " ₽" texts.
    Q_PROPERTY(TextStyle labelStyle READ labelStyle NOTIFY changed)
    Q_PROPERTY(QString currencyText READ currencyText NOTIFY changed)
    Q_PROPERTY(QColor dividerColor READ dividerColor NOTIFY changed)

public:
    // Thousands separators of the discount and total counters.
    static QString discountSeparator() { return QStringLiteral(" "); }
    // The total groups its thousands as every other amount does (no-break space): a "." there
    // would read as the decimal point, 126.825 ₽ for 126 825 ₽.
    static QString totalSeparator() { return QString(QChar(0x00A0)); }

    explicit WidgetOrderSummaryModel(const ViewServices &services, QObject *parent = nullptr);

    // Shows `order` with its total rounded by `rule`.
    void refresh(const Order &order, RoundingRule rule);

    // Order total minus discount minus the points spent (as a decimal with two decimals, cut),
    // rounded by `rule`.
    static Decimal total(const Order &order, RoundingRule rule);

    QString costLabel() const;
    QString costText() const;
    TextStyle costStyle() const;
    QString discountLabel() const;
    double discountValue() const;
    QString discountPrefix() const;
    int discountPrecision() const;
    TextStyle discountStyle() const;
    TextStyle discountCurrencyStyle() const;
    QString pointsLabel() const;
    QString pointsText() const;
    TextStyle pointsStyle() const;
    QString totalLabel() const;
    TextStyle totalLabelStyle() const;
    double totalValue() const;
    int totalPrecision() const;
    TextStyle totalStyle() const;
    TextStyle labelStyle() const;
    QString currencyText() const;
    QColor dividerColor() const;

    // The colour of labels and " ₽" texts: readable on the page, which is the surface under the
    // summary.
    QColor labelColor() const;

signals:
    void changed();

private:
    TextStyle small2(const QColor &color) const;
    // The modern summary's text key.
    ModernColorKey modernText() const;

    std::shared_ptr<Config> m_config;
    bool hasDiscount() const { return m_order.discountAmount > Decimal(0); }
    bool hasPointsSpent() const { return m_order.loyalty.orderPointsSpent > 0; }
    // Amounts that were applied (a discount, points spent), and those that were not.
    QColor appliedColor() const;
    QColor mutedColor() const;

    Order m_order;
    RoundingRule m_rule = RoundingRule::down;
};
