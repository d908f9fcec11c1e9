#pragma once

#include "core/models/connect/terminal_config_data.h"

#include <optional>

// The "config" of a connect response; "data" is left out when null.
class TerminalConfig {
public:
    std::optional<TerminalConfigData> data;

    static TerminalConfig fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const TerminalConfig &other) const = default;
};
