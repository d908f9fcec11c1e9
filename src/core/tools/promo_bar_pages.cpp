/*
 * Does the bar's page arithmetic without any state: the caller passes in the current page and the
 * item count each time.
 */
#include "core/tools/promo_bar_pages.h"

#include <algorithm>

#include <cmath>

namespace PromoBarPages {

namespace {
// Rounds of pages the endless view holds; the bar starts in the tenth.
constexpr int kRounds = 1000;
} // namespace

QList<PromoBarPage> build(const QList<Recommendation> &recommendations, const QList<Promotion> &promotions, int perPage)
{
    QList<PromoBarPage> pages;
    // At least 1, or the loop would never advance. Five dishes by four give pages of four and one.
    const int step = std::max(1, perPage);
    for (qsizetype i = 0; i < recommendations.size(); i += step) {
        pages.append(PromoBarPage{recommendations.mid(i, step), std::nullopt});
    }
    for (const Promotion &promotion : promotions) {
        pages.append(PromoBarPage{{}, promotion});
    }
    return pages;
}

int startPage(int count)
{
    return count > 1 ? 10 * count : 0;
}

int viewPages(int count)
{
    return count > 1 ? count * kRounds : count;
}

int indexAt(double position, int count)
{
    if (count <= 0) {
        return 0;
    }
    // Exactly one half rounds down.
    const int page = int(std::ceil(position - 0.5));
    // The remainder of a negative page is negative in C++; adding count mends it: page -1 of 3
    // shows item 2.
    return ((page % count) + count) % count;
}

PromoBarStep tick(std::optional<int> page, int count)
{
    if (count <= 1) {
        return {};
    }
    int p = page.value_or(0);
    PromoBarStep step;
    // The jump keeps the same item in view: with 3 items, page 30 jumps to 0 and moves to 1. Page
    // 3 itself still moves on to 4 without a jump.
    if (p > count) {
        p = p % count;
        step.jumpTo = p;
    }
    step.animateTo = p + 1;
    return step;
}

QList<QList<Recommendation>> rows(const QList<Recommendation> &dishes)
{
    QList<QList<Recommendation>> result;
    for (qsizetype i = 0; i < dishes.size(); i += 2) {
        result.append(dishes.mid(i, 2));
    }
    return result;
}

} // namespace PromoBarPages
