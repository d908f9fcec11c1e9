#pragma once

#include <QDateTime>

#include <chrono>
#include <optional>

// The page "/healthz": healthy while the screen listens on its queue, or while a rebuild of the
// link that began less than 5 minutes ago is under way.
class HealthzVerdict {
public:
    static constexpr std::chrono::minutes kRebuildGrace{5};

    // `downSince`: when the screen last stopped listening (or, never having listened, when it
    // started trying).
    static bool healthy(bool listening, bool rebuilding, const QDateTime &downSince, const QDateTime &now);
};
