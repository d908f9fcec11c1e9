#pragma once

#include "app/services/service_connection_health.h"

#include <QString>

#include <optional>

// What the health endpoint reports, read from the link's services at one moment.
struct HealthSnapshot {
    enum class Link { Listening, Rebuilding, Down };

    ServiceConnectionHealth::Totals totals;
    Link link = Link::Down;
    // Since the last context was applied; none before the first.
    std::optional<double> secondsSinceContext;
    double uptimeSeconds = 0;
    // None where the system does not say.
    std::optional<qint64> residentBytes;
    QString version;
};
