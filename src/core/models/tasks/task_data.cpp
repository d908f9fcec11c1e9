/*
 * Maps a task request body to and from JSON, leaving the nested payload to TaskPayload. Unlike in
 * CreateTaskData, the method and the expiration are required here.
 */
#include "core/models/tasks/task_data.h"

TaskData TaskData::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    TaskData data;
    data.method = JsonRead::requiredString(json, "method");
    data.relativeExpiration = JsonRead::requiredInt(json, "relative_expiration");
    data.payload = JsonRead::requiredModel(json, "payload", &TaskPayload::fromJson);
    return data;
}

Json TaskData::toJson() const
{
    Json json = Json::object();
    json["method"] = JsonWrite::string(method);
    json["relative_expiration"] = relativeExpiration;
    json["payload"] = payload.toJson();
    return json;
}
