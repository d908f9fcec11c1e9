/*
 * Compares how far both clocks moved between two readings: steady 10 s against wall 2 s gives 8 s
 * back, while a difference of exactly 5 s gives nothing.
 */
#include "core/services/link/clock_step.h"

std::optional<std::chrono::milliseconds> ClockStep::setBack(const std::optional<Clock::Stamp> &reference, const Clock::Stamp &now)
{
    if (!reference) {
        return std::nullopt;
    }
    const auto steadyPassed = std::chrono::duration_cast<std::chrono::milliseconds>(now.steady - reference->steady);
    const auto wallPassed = std::chrono::milliseconds(reference->wall.msecsTo(now.wall));
    const auto back = steadyPassed - wallPassed;
    if (back > kTolerance) {
        return back;
    }
    return std::nullopt;
}
