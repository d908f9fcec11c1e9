#pragma once

#include "support/json/json.h"

#include <QString>

// Payload of the subscribe task: who subscribes.
class TaskPayload {
public:
    // The guest screen's terminal id.
    QString terminalId;
    // "" when the device name is unknown.
    QString deviceName;
    QString componentKey;

    static TaskPayload fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const TaskPayload &other) const = default;
};
