/*
 * Converts one key and value pair to and from a JSON object; both members are required, and both
 * are written even when empty.
 */
#include "core/models/connect/attribute.h"

Attribute Attribute::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    Attribute attribute;
    attribute.key = JsonRead::requiredString(json, "key");
    attribute.value = JsonRead::requiredString(json, "value");
    return attribute;
}

Json Attribute::toJson() const
{
    Json json = Json::object();
    json["key"] = JsonWrite::string(key);
    json["value"] = JsonWrite::string(value);
    return json;
}
