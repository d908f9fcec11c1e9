// Samples for test_design_keys_compile: each GS_SAMPLE_* but the first names a design key that
// must not compile; GS_SAMPLE_PRESENT names keys that must.
#include "quorel/models/design_keys.h"

#if defined(GS_SAMPLE_PRESENT)
constexpr BasicColorKey plain2 = DesignColor::plain_2;
constexpr ClassicColorKey superdark = DesignColor::superdark;
constexpr ModernColorKey green = DesignColor::green;
constexpr ColorKey general = DesignColor::general;
constexpr ClassicTextStyleKey title = DesignTextStyle::title;
constexpr TextStyleKey small = DesignTextStyle::small;
// Index values are zero-based places in one preset's own list, so a key of a single preset needs
// no argument. A ColorKey can sit at a different place in each preset and has to be told which
// one.
static_assert(plain2.index() == 1 && general.index(DesignPreset::modern) == 4 && title.index() == 6);
#elif defined(GS_SAMPLE_MISSPELT)
constexpr ColorKey key = DesignColor::genral;
#elif defined(GS_SAMPLE_OTHER_PRESET)
constexpr ModernColorKey key = DesignColor::plain_2;
#elif defined(GS_SAMPLE_NOT_IN_EVERY_PRESET)
// Basic and classic have superdark but modern does not, so it cannot become a ColorKey.
constexpr ColorKey key = DesignColor::superdark;
#elif defined(GS_SAMPLE_TEXT_STYLE_OF_ANOTHER_PRESET)
constexpr BasicTextStyleKey key = DesignTextStyle::title;
#elif defined(GS_SAMPLE_KEY_AT_RUN_TIME)
// Both names exist in every preset; what must fail is choosing between them by a run-time
// argument.
ColorKey pick(bool first)
{
    return first ? DesignColor::general : DesignColor::basic_1;
}
#endif

int main()
{
    return 0;
}
