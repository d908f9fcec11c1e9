#pragma once

#include <optional>

// Which monitor the guest screen takes, by index among the screens: the one asked for
// (`--screen=N`) while it exists, else the first that is not the primary one (the customer's
// monitor of a POS), else the primary one. -1 when there is no screen at all.
class ScreenChoice {
public:
    static int pick(int screenCount, int primaryIndex, std::optional<int> requested);
};
