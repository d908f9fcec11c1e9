/*
 * Decodes a task from a JsonNode and writes it straight to a JsonWriter. Decoding lets the plain
 * fields fall back to defaults, but the payload must be there and a creation time that is given
 * must be readable. toJson hands the record to JsonWrite::toTree instead of listing the keys
 * again.
 */
#include "core/models/rabbit/create_task_data.h"

namespace {

// Tells a missing time, which gives nullopt, from a malformed one, which throws JsonDecodeError
// with the key and the text.
std::optional<IsoTimestamp> readCreatedAt(const JsonNode &json)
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

CreateTaskData CreateTaskData::fromJson(const JsonNode &json)
{
    JsonRead::requireObject(json);
    CreateTaskData task;
    task.id = JsonRead::stringOr(json, "id");
    task.terminalId = JsonRead::stringOr(json, "terminal_id");
    task.componentKey = JsonRead::stringOr(json, "component_key");
    task.relativeExpiration = JsonRead::intOr(json, "relative_expiration");
    task.method = JsonRead::stringOr(json, "method");
    task.payload = JsonRead::requiredModel(json, "payload", [](const JsonNode &payload) { return AppContext::fromJson(payload); });
    task.createdAt = readCreatedAt(json);
    return task;
}

void CreateTaskData::writeJson(JsonWriter &out) const
{
    out.beginObject();
    out.key("id").string(id);
    out.key("terminal_id").string(terminalId);
    out.key("component_key").string(componentKey);
    out.key("relative_expiration").integer(relativeExpiration);
    out.key("method").string(method);
    out.key("payload");
    payload.writeJson(out);
    // Without a time the key is left out, which readCreatedAt reads back as nullopt.
    if (createdAt) {
        out.key("created_at").string(createdAt->toString());
    }
    out.endObject();
}

Json CreateTaskData::toJson() const
{
    return JsonWrite::toTree(*this);
}

// Compares the exact, case-sensitive name; the payload is decoded the same way whatever the method
// is.
bool CreateTaskData::isGsUpdateContext() const
{
    return method == QLatin1String("gs_update_context");
}
