#pragma once

#include "support/time/clock.h"

#include <QString>

#include <optional>

// A debug aid: responses of requests whose URL contains a given part are held back for a
// given delay. Off at start whatever the debug screen stored; the debug screen applies its
// three switches each time one of them changes.
class SlowRequestSimulation {
public:
    // Active when `enabled`, `urlPart` is not empty and `delayMs` reads as a number above 0.
    void apply(bool enabled, const QString &urlPart, const QString &delayMs);

    bool isActive() const { return m_delay.has_value(); }
    // The delay for a response of `uri` (URL part compared in lower case); nothing when it is
    // not slowed.
    std::optional<Clock::Duration> delayFor(const QString &uri) const;

private:
    QString m_urlPart;
    std::optional<Clock::Duration> m_delay;
};
