/*
 * Picks a screen index by falling through: the asked name, the asked index, the first screen that
 * is not primary, then the primary or -1.
 */
#include "core/screen_choice.h"

int ScreenChoice::pick(const QStringList &screenNames, int primaryIndex, const Request &requested, bool customerScreenSeen)
{
    const int count = int(screenNames.size());
    if (count <= 0) {
        return -1;
    }
    if (!requested.name.isEmpty()) {
        const int named = int(screenNames.indexOf(requested.name));
        if (named >= 0) {
            return named;
        }
    }
    // A name that matched nothing falls through to here, so an index given with it still counts.
    if (requested.index && *requested.index >= 0 && *requested.index < count) {
        return *requested.index;
    }
    // With two screens and primary 0 this gives 1; with primary 1 it gives 0.
    for (int i = 0; i < count; ++i) {
        if (i != primaryIndex) {
            return i;
        }
    }
    // Only the cashier's screen is left.
    const bool asked = requested.index || !requested.name.isEmpty();
    if (customerScreenSeen || asked) {
        return -1;
    }
    return primaryIndex >= 0 && primaryIndex < count ? primaryIndex : 0;
}
