#pragma once

#include "support/time/timer.h"

#include <functional>

// A restartable periodic timer on the program's clock. The registry hands it out started;
// every tick calls the callback with the timer itself.
class UtilsTimer {
public:
    using Callback = std::function<void(UtilsTimer &)>;

    UtilsTimer(Clock::Duration period, Callback callback);

    // Cancels a running timer, then starts a new periodic one.
    void start();
    void cancel();
    bool isActive() const { return m_timer.isActive(); }
    Clock::Duration period() const { return m_period; }

private:
    Clock::Duration m_period;
    Callback m_callback;
    Timer m_timer;
};
