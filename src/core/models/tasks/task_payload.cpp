/*
 * Maps the subscriber's details to and from JSON.
 */
#include "core/models/tasks/task_payload.h"

TaskPayload TaskPayload::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    TaskPayload payload;
    payload.terminalId = JsonRead::requiredString(json, "terminal_id");
    // The one optional key: when missing it becomes an empty string, and toJson then writes it as
    // "device_name": "".
    payload.deviceName = JsonRead::stringOr(json, "device_name");
    payload.componentKey = JsonRead::requiredString(json, "component_key");
    return payload;
}

Json TaskPayload::toJson() const
{
    Json json = Json::object();
    json["terminal_id"] = JsonWrite::string(terminalId);
    json["device_name"] = JsonWrite::string(deviceName);
    json["component_key"] = JsonWrite::string(componentKey);
    return json;
}
