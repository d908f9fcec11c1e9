/*
 * Joins the connection and the terminal description in one JSON object, handing each nested object
 * to its own model's fromJson and toJson; both are required.
 */
#include "core/models/payload/payload_data.h"

PayloadData PayloadData::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    PayloadData data;
    data.connection = JsonRead::requiredModel(json, "connection", &Connection::fromJson);
    data.terminalInfo = JsonRead::requiredModel(json, "terminal_info", &TerminalInfo::fromJson);
    return data;
}

Json PayloadData::toJson() const
{
    Json json = Json::object();
    json["connection"] = connection.toJson();
    json["terminal_info"] = terminalInfo.toJson();
    return json;
}
