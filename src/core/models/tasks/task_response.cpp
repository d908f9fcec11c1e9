/*
 * Converts the backend's task record between JSON and a typed record. Only payload and result may
 * be absent, and they pass through as raw objects. Both times stay text and are not parsed here,
 * unlike created_at in CreateTaskData.
 */
#include "core/models/tasks/task_response.h"

TaskResponse TaskResponse::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    TaskResponse response;
    response.id = JsonRead::requiredString(json, "id");
    response.terminalId = JsonRead::requiredString(json, "terminal_id");
    response.componentKey = JsonRead::requiredString(json, "component_key");
    response.relativeExpiration = JsonRead::requiredInt(json, "relative_expiration");
    response.method = JsonRead::requiredString(json, "method");
    response.payload = JsonRead::nullableObject(json, "payload");
    // Any integer is taken, without a check against the known states, so judging the value is left
    // to whoever reads status.
    response.status = JsonRead::requiredInt(json, "status");
    response.result = JsonRead::nullableObject(json, "result");
    response.updatedAt = JsonRead::requiredString(json, "updated_at");
    response.createdAt = JsonRead::requiredString(json, "created_at");
    return response;
}

Json TaskResponse::toJson() const
{
    Json json = Json::object();
    json["id"] = JsonWrite::string(id);
    json["terminal_id"] = JsonWrite::string(terminalId);
    json["component_key"] = JsonWrite::string(componentKey);
    json["relative_expiration"] = relativeExpiration;
    json["method"] = JsonWrite::string(method);
    // An unset payload leaves no key, while an empty object is present and is written as {};
    // result follows the same rule.
    if (payload) {
        json["payload"] = *payload;
    }
    json["status"] = status;
    if (result) {
        json["result"] = *result;
    }
    json["updated_at"] = JsonWrite::string(updatedAt);
    json["created_at"] = JsonWrite::string(createdAt);
    return json;
}
