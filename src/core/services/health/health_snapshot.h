#pragma once

#include "core/services/service_connection_health.h"

#include <QString>

#include <optional>

// What the health endpoint reports, read from the link's services at one moment.
struct HealthSnapshot {
    enum class Link { Listening, Rebuilding, Down };

    ServiceConnectionHealth::Totals totals;
    Link link = Link::Down;
    // When the last context was applied, in seconds since the epoch; none before the first.
    std::optional<double> lastContextTimestamp;
    // Whether a consumer is open on the screen's queue.
    bool consumerOpen = false;
    // Seconds since the subscription was last renewed; none before the first.
    std::optional<double> subscriptionAgeSeconds;
    double uptimeSeconds = 0;
    // When the process started, in seconds since the epoch.
    double processStartSeconds = 0;
    // None where the system does not say.
    std::optional<qint64> residentBytes;
    QString version;
};
