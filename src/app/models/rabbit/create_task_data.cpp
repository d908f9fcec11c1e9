/*
 * Converts a task message to and from JSON, with the display context nested as its payload.
 * Decoding throws on a creation time that cannot be parsed, and the payload is read as a required
 * model. isGsUpdateContext then tells from the method text whether the task is a context update.
 */
#include "app/models/rabbit/create_task_data.h"

namespace {

// No text gives no time stamp, but text that does not parse throws instead of passing as absent,
// with the offending text in the message.
std::optional<IsoTimestamp> readCreatedAt(const Json &json)
{
    const auto text = JsonRead::nullableString(json, "created_at");
    if (!text) {
        return std::nullopt;
    }
    auto timestamp = IsoTimestamp::parse(*text);
    if (!timestamp) {
        throw JsonDecodeError("created_at", "not an ISO 8601 time stamp: \"" + text->toStdString() + "\"");
    }
    return timestamp;
}

} // namespace

CreateTaskData CreateTaskData::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    CreateTaskData task;
    task.id = JsonRead::stringOr(json, "id");
    task.terminalId = JsonRead::stringOr(json, "terminal_id");
    task.componentKey = JsonRead::stringOr(json, "component_key");
    task.relativeExpiration = JsonRead::intOr(json, "relative_expiration");
    task.method = JsonRead::stringOr(json, "method");
    task.payload = JsonRead::requiredModel(json, "payload", &AppContext::fromJson);
    task.createdAt = readCreatedAt(json);
    return task;
}

Json CreateTaskData::toJson() const
{
    Json json = Json::object();
    json["id"] = JsonWrite::string(id);
    json["terminal_id"] = JsonWrite::string(terminalId);
    json["component_key"] = JsonWrite::string(componentKey);
    json["relative_expiration"] = relativeExpiration;
    json["method"] = JsonWrite::string(method);
    json["payload"] = payload.toJson();
    // Without a creation time the key is left out altogether rather than written as null.
    if (createdAt) {
        json["created_at"] = JsonWrite::string(createdAt->toString());
    }
    return json;
}

bool CreateTaskData::isGsUpdateContext() const
{
    return method == QLatin1String("gs_update_context");
}
