#pragma once

#include "core/models/app_context/app_context.h"
#include "core/models/connect/terminal_config_data.h"

#include <QList>
#include <QString>

#include <chrono>
#include <optional>

// One step of a scenario as the player publishes it: after `delay`, the display context
// (a "gs_update_context" task) and/or a terminal configuration ("update_config").
struct ScenarioFrame {
    QString title;
    std::chrono::milliseconds delay{0};
    std::optional<AppContext> context;
    std::optional<TerminalConfigData> config;
};

// A scenario file, compiled into the frames it publishes.
struct Scenario {
    QString name;
    // The file it came from ("" when it came from memory).
    QString file;
    QList<ScenarioFrame> frames;
};
