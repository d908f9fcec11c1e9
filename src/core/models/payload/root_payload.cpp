/*
 * Wraps the payload with its seconds_left number; the same JSON form serves reading and storing,
 * so a changed key would affect stored copies too.
 */
#include "core/models/payload/root_payload.h"

RootPayload RootPayload::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    RootPayload root;
    root.secondsLeft = JsonRead::requiredInt(json, "seconds_left");
    root.payload = JsonRead::requiredModel(json, "payload", &PayloadData::fromJson);
    return root;
}

Json RootPayload::toJson() const
{
    Json json = Json::object();
    json["seconds_left"] = secondsLeft;
    json["payload"] = payload.toJson();
    return json;
}
