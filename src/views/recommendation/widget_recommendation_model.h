#pragma once

#include "views/qml_view_model.h"
#include "views/view_design.h"
#include "quorel/models/text_style.h"
#include "core/models/app_context/recommendation.h"
#include "support/events/tools_event_bus.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QString>
#include <QVariantMap>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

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
    // Where the texts stand in the card, in its pixels: the name's box (its lines aligned to its
    // bottom, at most `nameLines` of them), the row of weight, price and sign below it, the
    // weight's width (elided when the price needs the room) and the price's and sign's places.
    Q_PROPERTY(double textLeft READ textLeft NOTIFY changed)
    Q_PROPERTY(double textWidth READ textWidth NOTIFY changed)
    Q_PROPERTY(double nameY READ nameY NOTIFY changed)
    Q_PROPERTY(double nameHeight READ nameHeight NOTIFY changed)
    Q_PROPERTY(int nameLines READ nameLines NOTIFY changed)
    Q_PROPERTY(double rowY READ rowY NOTIFY changed)
    Q_PROPERTY(double rowHeight READ rowHeight NOTIFY changed)
    Q_PROPERTY(double weightWidth READ weightWidth NOTIFY changed)
    Q_PROPERTY(double priceX READ priceX NOTIFY changed)
    Q_PROPERTY(double priceWidth READ priceWidth NOTIFY changed)
    Q_PROPERTY(double currencyX READ currencyX NOTIFY changed)
    Q_PROPERTY(double currencyWidth READ currencyWidth NOTIFY changed)

public:
    // Width : height of a single card and of the others.
    static constexpr double singleRatio = 427.0 / 548.0;
    static constexpr double ratio = 176.0 / 225.0;
    // The name starts at 12u, never above this, and shrinks by 1 down to `minNameSize`.
    static constexpr double maxNameSize = 40;
    static constexpr double minNameSize = 10;
    static constexpr int maxNameLines = 2;
    // The weight and price are 12u, never below this: a smaller card steps them down only to fit
    // the price (which is never cut) beside the weight.
    static constexpr double minRowSize = 10;
    // Between the weight and the price at least, and between the name and the row at u = 1.
    static constexpr double rowGap = 5;
    static constexpr double nameGap = 10;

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
    // 16u; a single card's 40 px (its 16u at the designed width) only as far as its 16u goes.
    static double paddingFor(double cardWidth, bool single)
    {
        return single ? std::min(40.0, 16 * cardWidth / 176) : 16 * cardWidth / 176;
    }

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
    double textLeft() const { return padding(); }
    double textWidth() const { return std::max(0.0, m_cardWidth - 2 * padding()); }
    double nameY() const { return layout().nameY; }
    double nameHeight() const { return layout().nameHeight; }
    int nameLines() const { return layout().nameLines; }
    double rowY() const { return layout().rowY; }
    double rowHeight() const { return layout().rowHeight; }
    double weightWidth() const { return layout().weightWidth; }
    double priceX() const { return layout().priceX; }
    double priceWidth() const { return layout().priceWidth; }
    double currencyX() const { return layout().currencyX; }
    double currencyWidth() const { return layout().currencyWidth; }
    // The size of the weight, price and sign: 12u, stepped down (not below `minRowSize`) until
    // the weight and the price fit the row side by side; below it only when the price alone
    // does not fit.
    double rowSize() const { return layout().rowSize; }

public slots:
    // Everything is read anew; the texts' places are worked out again when first asked.
    void refresh()
    {
        m_layout.reset();
        emit changed();
    }

signals:
    void changed();

private:
    void attach(const ViewServices &services) override;
    QColor readableOn(const QColor &card, const QColor &preferred) const;
    bool hasBackgroundDish() const;
    struct TextLayout {
        double rowSize = 0;
        double nameY = 0;
        double nameHeight = 0;
        int nameLines = maxNameLines;
        double rowY = 0;
        double rowHeight = 0;
        double weightWidth = 0;
        double priceX = 0;
        double priceWidth = 0;
        double currencyX = 0;
        double currencyWidth = 0;
    };
    const TextLayout &layout() const;
    // The row's style at `size`, line height 7/6 (u comes from the card's width in window
    // pixels: it is scaled already).
    TextStyle rowStyle(double size) const;

    QVariantMap m_dish;
    bool m_single = false;
    double m_cardWidth = 176;
    double m_nameSize = 12;
    // Worked out when first asked after a change.
    mutable std::optional<TextLayout> m_layout;
    std::shared_ptr<ServiceDishImages> m_dishImages;
    std::shared_ptr<ToolsEventBus> m_eventBus;
    EventSubscription m_imageLoaded;
};
