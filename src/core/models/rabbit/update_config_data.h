#pragma once

#include "core/models/connect/terminal_config_data.h"

#include <QString>

// "data" of an "update_config" message: new terminal settings for one component.
class UpdateConfigData {
public:
    QString terminalId;
    // The component key the update is meant for.
    QString key;
    TerminalConfigData data;

    static UpdateConfigData fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const UpdateConfigData &other) const = default;
};
