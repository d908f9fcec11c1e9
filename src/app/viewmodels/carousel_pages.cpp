/*
 * Computes the next move and the visible item of an endless carousel from plain numbers, without
 * state.
 */
#include "app/viewmodels/carousel_pages.h"

#include <cmath>

namespace CarouselPages {

std::optional<Advance> tick(int page, int count)
{
    if (count <= 0) {
        return std::nullopt;
    }
    Advance advance;
    int from = page < 0 ? 0 : page;
    // With 3 items, page 3 animates to 4, while page 4 first jumps to 1 and then animates to 2.
    if (from > count) {
        from %= count;
        advance.jumpTo = from;
    }
    advance.animateTo = from + 1;
    return advance;
}

std::optional<int> indexAt(double position, int count)
{
    if (count <= 0) {
        return std::nullopt;
    }
    // Half rounds down: 1.5 is page 1, 1.51 page 2.
    const int page = int(std::ceil(position - 0.5));
    const int index = page % count;
    // A negative remainder is lifted into range: -1 of 3 gives 2.
    return index < 0 ? index + count : index;
}

} // namespace CarouselPages
