#pragma once

#include "core/models/app_context/app_context.h"
#include "support/time/iso_timestamp.h"

#include <QString>

#include <optional>

// "data" of a "create_task" message: a task for one terminal and component, carrying a display
// context. Only "payload" is required.
class CreateTaskData {
public:
    QString id;
    QString terminalId;
    QString componentKey;
    qint64 relativeExpiration = 0;
    QString method;
    AppContext payload;
    // ISO 8601 creation time; messages are ordered by it.
    std::optional<IsoTimestamp> createdAt;

    static CreateTaskData fromJson(const JsonNode &json);
    void writeJson(JsonWriter &out) const;
    Json toJson() const;

    // The task carries a display context update.
    bool isGsUpdateContext() const;

    bool operator==(const CreateTaskData &other) const = default;
};
