#pragma once

#include "views/qml_view_model.h"
#include "views/view_design.h"
#include "core/tools/promo_bar_pages.h"
#include "support/time/timer.h"

#include <QColor>
#include <QObject>
#include <QQmlEngine>
#include <QVariantList>
#include <QVariantMap>

#include <memory>
#include <optional>

class Config;
class ServiceDishImages;
class ServiceDisplayScale;
struct ViewServices;

class ServiceAppContext;

// The promotion bar of the left panel: pages of four recommended dishes (two on a low bar), then one page per
// promotion, in an endless swiping view that starts at page 10n and moves on by itself every
// 6 seconds. Reads the promotions and recommendations of the current context on `refresh`
// (the page position is kept); sizes of the pages, dish cells and cards in window pixels, and
// the name size that every dish card of the bar shares.
//
// The view reports its position (`setPosition`) and performs the moves this model asks for
// (`jumpTo` without animation, `animateTo` in `animationMs` with an ease-in-out curve).
class WidgetPromoBarModel : public QmlViewModel, private view_design::ViewDesign {
    Q_OBJECT
    QML_ELEMENT

    Q_PROPERTY(int pageCount READ pageCount NOTIFY pagesChanged)
    // Pages the endless view holds, and the one it opens at.
    Q_PROPERTY(int viewPages READ viewPages NOTIFY pagesChanged)
    Q_PROPERTY(int startPage READ startPage NOTIFY pagesChanged)
    Q_PROPERTY(bool interactive READ interactive NOTIFY pagesChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    // The view page to show after the pages were rebuilt: the current one, kept within the view.
    Q_PROPERTY(int viewPage READ viewPage NOTIFY pagesChanged)
    // Exactly one promotion on the bar.
    Q_PROPERTY(bool singlePromotion READ singlePromotion NOTIFY pagesChanged)

    Q_PROPERTY(double cornerRadius READ cornerRadius NOTIFY layoutChanged)
    // The left panel around the bar, which the rounded corners show.
    Q_PROPERTY(QColor surroundColor READ surroundColor NOTIFY layoutChanged)
    // The height the bar has in its panel, which the view passes on: the page is never taller.
    Q_PROPERTY(double barHeight READ barHeight WRITE setBarHeight NOTIFY layoutChanged)
    // The page's side: the design's 500.f (344.w on a square screen), at most the bar's height
    // less the padding above and below the page.
    Q_PROPERTY(double pageSide READ pageSide NOTIFY layoutChanged)
    // Padding around each page: 20.w and 20.h in the modern preset.
    Q_PROPERTY(double pagePaddingH READ pagePaddingH NOTIFY layoutChanged)
    Q_PROPERTY(double pagePaddingV READ pagePaddingV NOTIFY layoutChanged)
    Q_PROPERTY(double indicatorLift READ indicatorLift NOTIFY layoutChanged)
    // Dish pages: the space kept clear below for the indicator, the cell and card sizes.
    Q_PROPERTY(double dishBottomSpace READ dishBottomSpace NOTIFY layoutChanged)
    // Rows of dish cards on a page: two, or one (two dishes to a page) when two rows would bring
    // the cards' weight and price under their readable size (a low bar under a tall client card).
    Q_PROPERTY(int dishRows READ dishRows NOTIFY layoutChanged)
    Q_PROPERTY(double cellWidth READ cellWidth NOTIFY layoutChanged)
    Q_PROPERTY(double cellHeight READ cellHeight NOTIFY layoutChanged)
    Q_PROPERTY(double cellSpacing READ cellSpacing NOTIFY layoutChanged)
    Q_PROPERTY(double rowSpacing READ rowSpacing NOTIFY layoutChanged)
    Q_PROPERTY(double cardWidth READ cardWidth NOTIFY layoutChanged)
    Q_PROPERTY(double singleCardWidth READ singleCardWidth NOTIFY layoutChanged)
    Q_PROPERTY(double nameSize READ nameSize NOTIFY layoutChanged)

public:
    static constexpr Clock::Duration advancePeriod = std::chrono::seconds(6);
    static constexpr int animationMs = 500;
    static constexpr int dotLimit = 6;

    // QML's: the services come in classBegin().
    explicit WidgetPromoBarModel(QObject *parent = nullptr);
    WidgetPromoBarModel(const ViewServices &services, QObject *parent = nullptr);
    ~WidgetPromoBarModel() override;

    const QList<PromoBarPage> &pages() const { return m_pages; }
    int pageCount() const { return int(m_pages.size()); }
    int viewPages() const { return PromoBarPages::viewPages(pageCount()); }
    int startPage() const { return PromoBarPages::startPage(pageCount()); }
    bool interactive() const { return pageCount() > 1; }
    int currentIndex() const { return m_currentIndex; }
    bool singlePromotion() const;
    std::optional<int> page() const { return m_page; }
    int viewPage() const { return m_page.value_or(startPage()); }

    double cornerRadius() const;
    QColor surroundColor() const;
    double barHeight() const { return m_barHeight; }
    void setBarHeight(double height);
    double pageSide() const;
    double pagePaddingH() const;
    double pagePaddingV() const;
    double indicatorLift() const;
    double dishBottomSpace() const;
    int dishRows() const;
    double cellWidth() const;
    double cellHeight() const;
    double cellSpacing() const;
    double rowSpacing() const;
    double cardWidth() const;
    double singleCardWidth() const;
    double nameSize() const { return m_nameSize; }

    // The item of view page `viewPage` (page mod n): {"promotion": {name, tags, imageUrl}} or
    // {"rows": [[dish, dish], [dish]] from the bottom up, "single", "twoOnly"} with the dishes'
    // texts; empty without pages.
    Q_INVOKABLE QVariantMap pageAt(int viewPage) const;

    // The view moved: `position` in pages (fractional while it moves).
    Q_INVOKABLE void setPosition(double position);

public slots:
    // Reads the promotions and recommendations of the current context again.
    void refresh();
    // One auto-advance step; the timer calls it.
    void advance();

signals:
    void pagesChanged();
    void layoutChanged();
    void currentIndexChanged();
    void jumpTo(int page);
    void animateTo(int page);

private:
    void attach(const ViewServices &services) override;
    void updateLayout();
    double cellHeightFor(int rows) const;
    double cardWidthFor(int rows) const;
    void restartTimer();
    // Every image of the bar is requested once into the image cache when the lists change.
    void prefetchImages(const QList<Recommendation> &recommendations, const QList<Promotion> &promotions);

    QList<PromoBarPage> m_pages;
    QList<Recommendation> m_recommendations;
    QList<Promotion> m_promotions;
    std::optional<int> m_page;
    int m_currentIndex = 0;
    double m_nameSize = 12;
    // Unknown (0) until the view is laid out: the design's side alone counts.
    double m_barHeight = 0;
    // The rows the pages were cut for.
    int m_dishRows = 2;
    Timer m_timer;
    ServiceDisplayScale &scale() const { return *m_scale; }

    std::shared_ptr<ServiceDisplayScale> m_scale;
    std::shared_ptr<ServiceAppContext> m_contextService;
    std::shared_ptr<ServiceDishImages> m_dishImages;
    std::shared_ptr<Config> m_config;
};
