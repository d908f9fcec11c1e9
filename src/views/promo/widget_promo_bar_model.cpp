/*
 * Feeds a paged bar of recommended dishes and promotions, and turns its pages on a timer. A
 * context change runs refresh, which rebuilds the pages and then calls updateLayout; design, scale
 * and bar height changes enter at updateLayout, which goes back through refresh when another
 * number of dish rows fits. The view works with page numbers that may exceed the number of real
 * pages, and pageAt wraps them. It reports its scroll position through setPosition, while advance
 * tells it by signals where to jump or animate. The services come from attach, which has to run
 * before the rest is used.
 */
#include "views/promo/widget_promo_bar_model.h"

#include "core/services/service_app_context.h"
#include "support/ui/service_display_scale.h"
#include "core/services/service_dish_images.h"
#include "views/view_design.h"
#include "views/view_services.h"
#include "configs/config.h"
#include "views/recommendation/widget_recommendation_model.h"
#include "support/async/run_detached.h"
#include "support/images/base_cache_manager.h"

#include <QVariantList>

#include <algorithm>
#include <cmath>

using namespace view_design;

namespace {

QVariantMap promotionMap(const Promotion &promotion)
{
    return {{QStringLiteral("name"), promotion.name},
            {QStringLiteral("tags"), promotion.tags},
            {QStringLiteral("imageUrl"), promotion.imageUrl}};
}

// Requests a dish image once into the cache; a failure shows on the card, not here.
QCoro::Task<> prefetch(std::shared_ptr<ServiceDishImages> images, QString url)
{
    // The parameters are taken by value, so the coroutine keeps the service and the URL alive
    // across the await, after prefetchImages has returned.
    try {
        co_await images->getImageFile(url);
    } catch (const std::exception &) {
    }
}

} // namespace

WidgetPromoBarModel::WidgetPromoBarModel(QObject *parent) : QmlViewModel(parent) {}

// Attaches at once; an object made by the other constructor has no services until attach is
// called.
WidgetPromoBarModel::WidgetPromoBarModel(const ViewServices &services, QObject *parent) : WidgetPromoBarModel(parent)
{
    attach(services);
}

void WidgetPromoBarModel::attach(const ViewServices &services)
{
    setDesign(services.design());
    m_scale = services.scale();
    m_contextService = services.context();
    m_dishImages = services.dishImages();
    m_config = services.config();
    connect(designService(), &ServiceQuorelDesign::designChanged, this, &WidgetPromoBarModel::updateLayout);
    connect(m_scale.get(), &ServiceDisplayScale::scaleChanged, this, &WidgetPromoBarModel::updateLayout);
    connect(m_contextService.get(), &ServiceAppContext::contextChanged, this, &WidgetPromoBarModel::refresh);
    refresh();
    restartTimer();
}

WidgetPromoBarModel::~WidgetPromoBarModel()
{
    // The timer's callback captures this, so it must not fire once the model is gone.
    m_timer.cancel();
}

void WidgetPromoBarModel::refresh()
{
    const std::optional<AppContext> &context = m_contextService->appContext();
    const QList<Recommendation> recommendations =
        context && context->order ? context->order->loyalty.recommendations : QList<Recommendation>();
    const QList<Promotion> promotions = m_contextService->getPromotions();
    // Set before the pages are built, which need the row count, and before updateLayout, which
    // compares against it: a stale value there would send updateLayout back into refresh without
    // end. A page holds two dishes per row, so four or two.
    m_dishRows = dishRows();
    QList<PromoBarPage> pages = PromoBarPages::build(recommendations, promotions, 2 * m_dishRows);
    // Compared with the previous lists so that a context change which leaves both alone requests
    // no images again.
    if (recommendations != m_recommendations || promotions != m_promotions) {
        prefetchImages(recommendations, promotions);
    }
    m_recommendations = recommendations;
    m_promotions = promotions;
    // The current page survives a rebuild while its number is still below viewPages(). It is
    // cleared when no pages are left and begins at startPage() when there was none.
    if (pages != m_pages) {
        m_pages = std::move(pages);
        const int count = pageCount();
        if (count == 0) {
            m_page.reset();
        } else if (!m_page) {
            m_page = startPage();
        } else if (*m_page >= viewPages()) {
            // Fewer pages than before: the same item, within the view.
            m_page = startPage() + *m_page % count;
        }
        emit pagesChanged();
    }
    updateLayout();
    if (m_page) {
        // The index is derived from the page count too, so it is worked out again even if the page
        // number stayed the same.
        setPosition(*m_page);
    }
}

void WidgetPromoBarModel::prefetchImages(const QList<Recommendation> &recommendations,
                                         const QList<Promotion> &promotions)
{
    if (const auto cache = BaseCacheManager::defaultManager()) {
        for (const Promotion &promotion : promotions) {
            if (!promotion.imageUrl.isEmpty()) {
                cache->preCache(QUrl(promotion.imageUrl));
            }
        }
    }
    auto images = m_dishImages;
    for (const Recommendation &dish : recommendations) {
        if (!dish.imageUrl.isEmpty()) {
            runDetached(prefetch(images, dish.imageUrl), QStringLiteral("WidgetPromoBarModel.prefetch"));
        }
    }
}

// Counts promotion pages only; dish pages beside them do not matter.
bool WidgetPromoBarModel::singlePromotion() const
{
    return std::count_if(m_pages.cbegin(), m_pages.cend(), [](const PromoBarPage &p) { return p.isPromotion(); }) == 1;
}

QVariantMap WidgetPromoBarModel::pageAt(int viewPage) const
{
    if (m_pages.isEmpty()) {
        return {};
    }
    const int count = pageCount();
    // The remainder is taken twice because it can be negative in C++: with 3 pages, -1 gives -1,
    // then 2, the last page, and 7 gives 1.
    const PromoBarPage &page = m_pages.at(((viewPage % count) + count) % count);
    if (page.promotion) {
        return {{QStringLiteral("promotion"), promotionMap(*page.promotion)}};
    }
    QVariantList rows;
    for (const QList<Recommendation> &row : PromoBarPages::rows(page.dishes)) {
        QVariantList cells;
        for (const Recommendation &dish : row) {
            cells.append(WidgetRecommendationModel::texts(dish, m_config->currencySign()));
        }
        // Wrapped in a QVariant so that the row is added as one nested list; appending the bare
        // list would join its cells onto the outer one.
        rows.append(QVariant(cells));
    }
    // Two dishes count as "twoOnly" only where two rows fit; with one row they already fill the
    // page.
    return {{QStringLiteral("rows"), rows},
            {QStringLiteral("single"), page.dishes.size() == 1},
            {QStringLiteral("twoOnly"), page.dishes.size() == 2 && m_dishRows == 2}};
}

void WidgetPromoBarModel::setPosition(double position)
{
    const int count = pageCount();
    if (count == 0) {
        // Nothing to point at: the position waits for pages.
        return;
    }
    // Rounds to the nearest page, with halves going down: 2.5 stays on 2, and 2.6 gives 3.
    const int page = int(std::ceil(position - 0.5));
    const int index = PromoBarPages::indexAt(position, count);
    // A new page restarts the period, so a page reached by swiping also gets its full time before
    // the bar moves on.
    if (!m_page || *m_page != page) {
        m_page = page;
        restartTimer();
    }
    if (index != m_currentIndex) {
        m_currentIndex = index;
        emit currentIndexChanged();
    }
}

void WidgetPromoBarModel::restartTimer()
{
    m_timer.startPeriodic(advancePeriod, [this] { advance(); });
}

// A jump is stored in m_page before it is signalled, so a setPosition call reporting that page
// finds it unchanged and leaves the timer alone. An animation stores nothing: m_page follows from
// the positions reported on the way.
void WidgetPromoBarModel::advance()
{
    const PromoBarStep step = PromoBarPages::tick(m_page, pageCount());
    if (step.jumpTo) {
        m_page = *step.jumpTo;
        emit jumpTo(*step.jumpTo);
    }
    if (step.animateTo) {
        emit animateTo(*step.animateTo);
    }
}

double WidgetPromoBarModel::cornerRadius() const
{
    if (design().activePreset() == DesignPreset::modern) {
        return 0;
    }
    return design().designConfig().roundedCard().value_or(16) * scale().fontFactor();
}

// The height can change how many dish rows fit, hence the full updateLayout rather than a plain
// signal.
void WidgetPromoBarModel::setBarHeight(double height)
{
    if (height == m_barHeight) {
        return;
    }
    m_barHeight = height;
    updateLayout();
}

// A height of zero or less counts as not yet known and gives the designed side. With a designed
// side of 344, a bar of 300 and a padding of 20, the side is 260; a bar lower than its paddings
// gives 0, not a negative side.
double WidgetPromoBarModel::pageSide() const
{
    const double designed = scale().isWideScreen() ? scale().scaleF(500) : scale().scaleW(344);
    if (m_barHeight <= 0) {
        return designed;
    }
    // Under a tall client card the bar is lower than the page: the page shrinks to fit, so that
    // it never covers the card above it.
    return std::max(0.0, std::min(designed, std::floor(m_barHeight - 2 * pagePaddingV())));
}

double WidgetPromoBarModel::pagePaddingH() const
{
    return design().activePreset() == DesignPreset::modern ? scale().scaleW(20) : 0;
}

double WidgetPromoBarModel::pagePaddingV() const
{
    return design().activePreset() == DesignPreset::modern ? scale().scaleH(20) : 0;
}

double WidgetPromoBarModel::indicatorLift() const
{
    return scale().scaleH(design().activePreset() == DesignPreset::classic ? 10 : 20);
}

// The first 20 is not scaled, unlike the rest. At a vertical scale of 1 the space is 50 in classic
// and 60 in the other presets.
double WidgetPromoBarModel::dishBottomSpace() const
{
    return 20 + scale().scaleH(20) + indicatorLift();
}

double WidgetPromoBarModel::cellSpacing() const
{
    return scale().scaleW(10);
}

double WidgetPromoBarModel::rowSpacing() const
{
    return scale().scaleH(10);
}

double WidgetPromoBarModel::cellWidth() const
{
    return (pageSide() - cellSpacing()) / 2;
}

// For a side of 344, a bottom space of 60 and a spacing of 10, two rows get (344 - 60 - 10) / 2 =
// 137 each and one row gets 284.
double WidgetPromoBarModel::cellHeightFor(int rows) const
{
    return (pageSide() - dishBottomSpace() - (rows - 1) * rowSpacing()) / rows;
}

double WidgetPromoBarModel::cellHeight() const
{
    return cellHeightFor(m_dishRows);
}

// Card sizes are whole pixels: a card's photo and its corner masks are painted into textures of
// whole pixels, and a fractional card would show a hairline of its body beside them.
double WidgetPromoBarModel::cardWidthFor(int rows) const
{
    // The narrower of two limits wins: the column's width, or the width that the row's height
    // allows at the card's ratio. On a very small page the height turns negative, and the width is
    // held at 0.
    return std::floor(std::max(0.0, std::min(cellWidth(), cellHeightFor(rows) * WidgetRecommendationModel::ratio)));
}

double WidgetPromoBarModel::cardWidth() const
{
    return cardWidthFor(m_dishRows);
}

// Tests the width for two rows, not for the current m_dishRows, so the answer does not depend on
// the layout in use and cannot flip back and forth. A card 176 wide gives a text size of 12, one
// 88 wide gives 6.
int WidgetPromoBarModel::dishRows() const
{
    // A card's weight and price are 12u (u = card width / 176).
    return 12 * cardWidthFor(2) / 176 >= WidgetRecommendationModel::minRowSize ? 2 : 1;
}

double WidgetPromoBarModel::singleCardWidth() const
{
    // On a page of one row a lone dish is a card of the row's size, in the middle.
    if (m_dishRows == 1) {
        return cardWidth();
    }
    // With two rows, a lone dish takes the whole height above the bottom space, but is never wider
    // than the page.
    return std::floor(
        std::max(0.0, std::min(pageSide(), (pageSide() - dishBottomSpace()) * WidgetRecommendationModel::singleRatio)));
}

void WidgetPromoBarModel::updateLayout()
{
    if (dishRows() != m_dishRows) {
        // The pages are cut anew for the rows that now fit (refresh lays them out), and the bar
        // opens at its first page again: the old page's number means another dish now.
        m_page.reset();
        // This refresh stores the new row count and calls updateLayout again, which then passes
        // the check and emits layoutChanged; returning here avoids doing that work twice.
        refresh();
        return;
    }
    // One name size for every dish card of the bar: the smallest that any name needs.
    double size = WidgetRecommendationModel::maxNameSize;
    bool any = false;
    for (const PromoBarPage &page : m_pages) {
        const bool single = page.dishes.size() == 1;
        const double width = single ? singleCardWidth() : cardWidth();
        for (const Recommendation &dish : page.dishes) {
            // The name is taken from the same texts that pageAt hands to the cards, so what is
            // measured is what is shown.
            const QString name = WidgetRecommendationModel::texts(dish, m_config->currencySign()).value(QStringLiteral("name")).toString();
            size = std::min(size, WidgetRecommendationModel::nameSizeFor(design(), name, width, single));
            any = true;
        }
    }
    // Without dishes nothing was measured, and the size falls back to 12 instead of the maximum.
    m_nameSize = any ? size : 12;
    emit layoutChanged();
}

QColor WidgetPromoBarModel::surroundColor() const
{
    return design().color(DesignColor::basic_1);
}
