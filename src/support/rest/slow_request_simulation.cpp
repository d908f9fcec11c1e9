/*
 * Turns the three raw settings into one optional delay, which alone decides whether responses are
 * slowed.
 */
#include "support/rest/slow_request_simulation.h"

#include <cmath>

void SlowRequestSimulation::apply(bool enabled, const QString &urlPart, const QString &delayMs)
{
    bool isNumber = false;
    const double milliseconds = delayMs.trimmed().toDouble(&isNumber);
    // Lowered once here, because delayFor() compares it with the lowered URI.
    m_urlPart = urlPart.toLower();
    if (enabled && !m_urlPart.isEmpty() && isNumber && std::isfinite(milliseconds) && milliseconds > 0) {
        // Rounding up keeps a fraction such as 0.2 from becoming a delay of 0 ms.
        m_delay = Clock::Duration(std::llround(std::ceil(milliseconds)));
    } else {
        m_delay.reset();
    }
}

std::optional<Clock::Duration> SlowRequestSimulation::delayFor(const QString &uri) const
{
    if (!m_delay || !uri.toLower().contains(m_urlPart)) {
        return std::nullopt;
    }
    return m_delay;
}
