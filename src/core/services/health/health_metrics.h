#pragma once

#include "core/services/health/health_snapshot.h"

#include <QByteArray>

// The page "/metrics": a snapshot in the Prometheus text format (version 0.0.4).
class HealthMetrics {
public:
    static constexpr const char *kContentType = "text/plain; version=0.0.4; charset=utf-8";

    static QByteArray text(const HealthSnapshot &snapshot);
};
