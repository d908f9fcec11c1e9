#pragma once

#include "core/models/app_context/promotion.h"
#include "core/models/app_context/recommendation.h"

#include <QList>

#include <optional>

// One page of the promotion bar: a group of up to four recommended dishes, or one promotion.
struct PromoBarPage {
    QList<Recommendation> dishes;
    std::optional<Promotion> promotion;

    bool isPromotion() const { return promotion.has_value(); }
    bool operator==(const PromoBarPage &other) const = default;
};

// What the bar's auto-advance does on a tick: maybe a jump without animation back into the
// first round, then an animated move to the next page.
struct PromoBarStep {
    std::optional<int> jumpTo;
    std::optional<int> animateTo;

    bool operator==(const PromoBarStep &other) const = default;
};

// The page arithmetic of the promotion bar. Its pages run without end: page p shows item
// p mod n of the n items, and the bar starts at page 10n so that the guest can also swipe back.
namespace PromoBarPages {

constexpr int dishesPerPage = 4;

// The recommendations cut into groups of `perPage` (four, or two when the bar is too low for two
// rows of cards) in their order (the last may be shorter), then each promotion as a page of its
// own.
QList<PromoBarPage> build(const QList<Recommendation> &recommendations, const QList<Promotion> &promotions,
                          int perPage = dishesPerPage);

// The page the bar opens at: 10n (0 without pages).
int startPage(int count);
// How many pages the endless view holds: none, one that cannot be swiped, or rounds enough to
// swipe back from the start page and on for a long time.
int viewPages(int count);
// The item shown at a (possibly fractional) view position: rounded, exactly one half down,
// then mod n; 0 without pages.
int indexAt(double position, int count);
// A tick at page `page` (0 when unknown): past the first round the bar jumps to page mod n,
// then it moves on by one. Nothing without pages or with a single one.
PromoBarStep tick(std::optional<int> page, int count);

// The dishes of a page as rows of two from the bottom up: the first row the first two.
QList<QList<Recommendation>> rows(const QList<Recommendation> &dishes);

} // namespace PromoBarPages
