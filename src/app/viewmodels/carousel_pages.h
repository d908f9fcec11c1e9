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

// Whether page `page` holds its picture when the view last settled on `settledPage`: that page
// and the one the next turn brings, no others. A full-screen picture takes 8 MB at 1920 × 1080;
// the pages that the view keeps ready around the shown one (the one behind it, and during a
// turn the one after next) show the background until they hold theirs.
bool holdsPicture(int page, int settledPage);

} // namespace CarouselPages
