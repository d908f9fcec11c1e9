#pragma once

#include <QDateTime>

#include <chrono>
#include <optional>

// The page "/healthz": healthy while the screen listens on its queue, or while a rebuild of the
// link is under way and no consumer has been open for less than a minute (a rebuild takes a
// few seconds as a rule, so a monitor tells a dead link from a short rebuild).
class HealthzVerdict {
public:
    static constexpr std::chrono::seconds kNoConsumerGrace{60};

    // `downSince`: when the screen last stopped listening (or, never having listened, when it
    // started trying).
    static bool healthy(bool listening, bool rebuilding, const QDateTime &downSince, const QDateTime &now);
};
