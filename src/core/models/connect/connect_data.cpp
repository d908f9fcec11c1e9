/*
 * Wraps the attribute list in an object and reads it back through Attribute.
 */
#include "core/models/connect/connect_data.h"

ConnectData ConnectData::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    // Called for its check alone: the result is dropped, and modelList() below reads the elements.
    JsonRead::requiredArray(json, "attributes");
    ConnectData data;
    data.attributes = JsonRead::modelList(json, "attributes", &Attribute::fromJson);
    return data;
}

Json ConnectData::toJson() const
{
    Json json = Json::object();
    json["attributes"] = JsonWrite::modelList(attributes);
    return json;
}
