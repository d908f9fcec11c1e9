/*
 * Advances animation time by hand, one frame at a time.
 */
#include "support/ui/stepped_animation_driver.h"

#include <algorithm>

void SteppedAnimationDriver::step(int ms)
{
    // step(40) adds 16, 16 and 8 ms, stopping early once nothing runs.
    for (int done = 0; done < ms && isRunning(); done += 16) {
        m_elapsed += std::min(16, ms - done);
        advance();
    }
}

void SteppedAnimationDriver::start()
{
    m_elapsed = 0;
    QAnimationDriver::start();
}
