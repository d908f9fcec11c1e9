#pragma once

#include <chrono>

// How long the settings PIN dialog refuses input after wrong PINs in a row: the first five
// are free; the fifth wrong PIN closes input for 30 s, and each further one doubles the wait
// (60 s, 120 s, ...) up to 15 minutes.
struct SettingsPinLockout {
    using Duration = std::chrono::milliseconds;

    static constexpr int freeTries = 5;
    static constexpr Duration firstDelay = std::chrono::seconds(30);
    static constexpr Duration longestDelay = std::chrono::minutes(15);

    // The wait that follows the `failures`-th wrong PIN in a row.
    static Duration delayAfter(int failures)
    {
        if (failures < freeTries) {
            return Duration::zero();
        }
        Duration delay = firstDelay;
        for (int i = freeTries; i < failures && delay < longestDelay; ++i) {
            delay *= 2;
        }
        return delay < longestDelay ? delay : longestDelay;
    }

    // What is left of that wait at `sinceLastFailure` after the last wrong PIN. A clock set back
    // (a negative time since) never makes the wait longer than the delay itself.
    static Duration remaining(int failures, Duration sinceLastFailure)
    {
        const Duration delay = delayAfter(failures);
        if (sinceLastFailure < Duration::zero()) {
            return delay;
        }
        return sinceLastFailure >= delay ? Duration::zero() : delay - sinceLastFailure;
    }
};
