#pragma once

#include "support/json/json.h"

#include <QString>

#include <optional>

// The backend's record of a task. "payload" and "result" are objects carried as they came and
// left out when null; for the subscribe task "result" holds the current display context.
class TaskResponse {
public:
    QString id;
    QString terminalId;
    QString componentKey;
    qint64 relativeExpiration = 0;
    QString method;
    std::optional<Json> payload;
    // Processing state: 0 in progress, 1 and 3 success, anything else failure.
    qint64 status = 0;
    std::optional<Json> result;
    QString updatedAt;
    QString createdAt;

    static TaskResponse fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const TaskResponse &other) const = default;
};
