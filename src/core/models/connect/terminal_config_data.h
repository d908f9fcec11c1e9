#pragma once

#include "support/json/json.h"

#include <QString>

#include <optional>

// Terminal settings from the backend; each value is left out of the JSON when null.
class TerminalConfigData {
public:
    std::optional<qint64> sessionTimeoutMinutes;
    // PIN guarding the service settings; masked in log lines.
    std::optional<QString> settingsPin;

    static TerminalConfigData fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const TerminalConfigData &other) const = default;
};
