#pragma once

#include "support/time/clock.h"

#include <chrono>
#include <optional>

// Whether the machine's wall clock was set back between two readings: the wall clock moved
// against the monotonic clock by more than a few seconds (drift and the adjustments of time
// synchronisation stay below that).
//
// Message intake asks it at every message: the plugin runs on the same machine and stamps its
// contexts by the same wall clock, so after the clock was set back every new context looks
// older than the last one applied, and the ordering reference must go.
//
// Pure: both readings come in as arguments.
class ClockStep {
public:
    static constexpr std::chrono::seconds kTolerance{5};

    // How far the wall clock was set back since `reference`; nothing when it was not (or
    // there is no reference yet), or by no more than kTolerance.
    static std::optional<std::chrono::milliseconds> setBack(const std::optional<Clock::Stamp> &reference, const Clock::Stamp &now);
};
