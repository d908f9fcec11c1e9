/*
 * Falls through three choices in turn, so a positive screen count yields a valid index whatever
 * the other arguments are.
 */
#include "app/screen_choice.h"

int ScreenChoice::pick(int screenCount, int primaryIndex, std::optional<int> requested)
{
    if (screenCount <= 0) {
        return -1;
    }
    if (requested && *requested >= 0 && *requested < screenCount) {
        return *requested;
    }
    // Two screens with primary 0 give 1.
    for (int i = 0; i < screenCount; ++i) {
        if (i != primaryIndex) {
            return i;
        }
    }
    return primaryIndex >= 0 && primaryIndex < screenCount ? primaryIndex : 0;
}
