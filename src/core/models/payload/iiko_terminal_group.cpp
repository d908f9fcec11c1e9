/*
 * Maps a terminal group's id and name to and from JSON, with the same keys as a terminal but
 * nested by TerminalInfo under "terminal_group".
 */
#include "core/models/payload/iiko_terminal_group.h"

IikoTerminalGroup IikoTerminalGroup::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    IikoTerminalGroup model;
    model.id = JsonRead::requiredString(json, "id");
    model.name = JsonRead::requiredString(json, "name");
    return model;
}

Json IikoTerminalGroup::toJson() const
{
    Json json = Json::object();
    json["id"] = JsonWrite::string(id);
    json["name"] = JsonWrite::string(name);
    return json;
}
