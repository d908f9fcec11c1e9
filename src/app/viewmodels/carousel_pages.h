#pragma once

#include <optional>

// Page arithmetic of the endless carousels (the idle greeting images, the promotion bar): page
// p shows item p mod n, and the pages run on without end.
namespace CarouselPages {

// What one auto-advance tick does from page `page` with `count` items: first, when the page
// number has passed the item count, a jump without animation to the page of the same item
// near the start; then an animated move to the page after.
struct Advance {
    std::optional<int> jumpTo;
    int animateTo = 0;
};
// Nothing with no items.
std::optional<Advance> tick(int page, int count);

// The item shown at a scroll position given in pages: rounded (exactly one half rounds down),
// taken mod `count`. Nothing with no items.
std::optional<int> indexAt(double position, int count);

} // namespace CarouselPages
