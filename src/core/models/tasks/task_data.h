#pragma once

#include "core/models/tasks/task_payload.h"

// Body of a task request to a terminal of the backend.
class TaskData {
public:
    QString method;
    // Life time of the task in seconds.
    qint64 relativeExpiration = 0;
    TaskPayload payload;

    static TaskData fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const TaskData &other) const = default;
};
