#pragma once

#include "app/viewmodels/qml_view_model.h"
#include "app/viewmodels/view_design.h"
#include "app/libs/quorel_core/models/text_style.h"
#include "app/models/app_context/recommendation.h"
#include "support/events/tools_event_bus.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>

#include <cmath>
#include <memory>

class ServiceDishImages;
class ServiceQuorelDesign;
struct ViewServices;

// One recommended dish card: its colour (from the dish image when the design asks for it, else
// "plain_1"), proportions and inner sizes in the unit u = card width ÷ 176, and the name,
// weight and price rows with their styles. The bar gives the dish (`texts` of it), whether it is
// the page's only card, the card's width and the name size shared across the bar. The colour
// follows EventDishImageLoaded for its image.
class WidgetRecommendationModel : public QmlViewModel, private view_design::ViewDesign {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(QVariantMap dish READ dish WRITE setDish NOTIFY changed)
    Q_PROPERTY(bool single READ single WRITE setSingle NOTIFY changed)
    Q_PROPERTY(double cardWidth READ cardWidth WRITE setCardWidth NOTIFY changed)
    Q_PROPERTY(double nameSize READ nameSize WRITE setNameSize NOTIFY changed)

    Q_PROPERTY(double cardHeight READ cardHeight NOTIFY changed)
    Q_PROPERTY(double unit READ unit NOTIFY changed)
    Q_PROPERTY(QColor cardColor READ cardColor NOTIFY changed)
    Q_PROPERTY(double cornerRadius READ cornerRadius NOTIFY changed)
    // The left panel around the bar, which the rounded corners show.
    Q_PROPERTY(QColor surroundColor READ surroundColor NOTIFY changed)
    Q_PROPERTY(double imageHeight READ imageHeight NOTIFY changed)
    // The photo covers the width (rectangle shape) or is fitted to it (square).
    Q_PROPERTY(bool imageCovers READ imageCovers NOTIFY changed)
    Q_PROPERTY(QString imageUrl READ imageUrl NOTIFY changed)
    Q_PROPERTY(double padding READ padding NOTIFY changed)
    Q_PROPERTY(double bottomSpace READ bottomSpace NOTIFY changed)
    Q_PROPERTY(QString nameText READ nameText NOTIFY changed)
    Q_PROPERTY(TextStyle nameStyle READ nameStyle NOTIFY changed)
    Q_PROPERTY(QString weightText READ weightText NOTIFY changed)
    Q_PROPERTY(TextStyle weightStyle READ weightStyle NOTIFY changed)
    Q_PROPERTY(QString priceText READ priceText NOTIFY changed)
    Q_PROPERTY(TextStyle priceStyle READ priceStyle NOTIFY changed)
    Q_PROPERTY(QString currencyText READ currencyText NOTIFY changed)
    Q_PROPERTY(TextStyle currencyStyle READ currencyStyle NOTIFY changed)

public:
    // Width : height of a single card and of the others.
    static constexpr double singleRatio = 427.0 / 548.0;
    static constexpr double ratio = 176.0 / 225.0;
    // The name starts at 12u, never above this, and shrinks by 1 down to `minNameSize`.
    static constexpr double maxNameSize = 40;
    static constexpr double minNameSize = 10;
    static constexpr int nameLines = 2;

    // QML's: the services come in classBegin().
    explicit WidgetRecommendationModel(QObject *parent = nullptr);
    WidgetRecommendationModel(const ViewServices &services, QObject *parent = nullptr);
    ~WidgetRecommendationModel() override;

    // What the card shows of a dish: "name" (no-break spaces in prices, capitals when the design
    // asks), "weight" (the weight when above 0, a blank and the unit when there is one), "price"
    // and "currency" (a no-break space and the sign), "imageUrl".
    static QVariantMap texts(const Recommendation &dish, const QString &currencySign);
    // The name style at `size` (without colour): "small", line height 7/6, weight 600, width 80.
    static TextStyle baseNameStyle(const ServiceQuorelDesign &design, double size);
    // The size the name needs in a card of `cardWidth`: from min(12u, 40) down by 1 until it
    // takes at most two lines, at least 10.
    static double nameSizeFor(const ServiceQuorelDesign &design, const QString &name, double cardWidth, bool single);
    static double paddingFor(double cardWidth, bool single) { return single ? 40 : 16 * cardWidth / 176; }

    QVariantMap dish() const { return m_dish; }
    void setDish(const QVariantMap &value);
    bool single() const { return m_single; }
    void setSingle(bool value);
    double cardWidth() const { return m_cardWidth; }
    void setCardWidth(double value);
    double nameSize() const { return m_nameSize; }
    void setNameSize(double value);

    double cardHeight() const { return std::round(m_cardWidth / (m_single ? singleRatio : ratio)); }
    double unit() const { return m_cardWidth / 176; }
    QColor cardColor() const;
    double cornerRadius() const;
    QColor surroundColor() const;
    double imageHeight() const { return std::round(135 * unit()); }
    bool imageCovers() const;
    QString imageUrl() const { return m_dish.value(QStringLiteral("imageUrl")).toString(); }
    double padding() const { return paddingFor(m_cardWidth, m_single); }
    double bottomSpace() const { return m_single ? 14 : 0; }
    QString nameText() const { return m_dish.value(QStringLiteral("name")).toString(); }
    TextStyle nameStyle() const;
    QString weightText() const { return m_dish.value(QStringLiteral("weight")).toString(); }
    TextStyle weightStyle() const;
    QString priceText() const { return m_dish.value(QStringLiteral("price")).toString(); }
    TextStyle priceStyle() const;
    QString currencyText() const { return m_dish.value(QStringLiteral("currency")).toString(); }
    TextStyle currencyStyle() const;

public slots:
    void refresh() { emit changed(); }

signals:
    void changed();

private:
    void attach(const ViewServices &services) override;
    QColor readableOn(const QColor &card, const QColor &preferred) const;
    bool hasBackgroundDish() const;
    // The rows' style at 12u × font factor, line height 7/6.
    TextStyle rowStyle(bool withAxes) const;

    QVariantMap m_dish;
    bool m_single = false;
    double m_cardWidth = 176;
    double m_nameSize = 12;
    std::shared_ptr<ServiceDishImages> m_dishImages;
    std::shared_ptr<ToolsEventBus> m_eventBus;
    EventSubscription m_imageLoaded;
};
