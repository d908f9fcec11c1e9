/*
 * Maps a terminal's required id and name to and from JSON; TerminalInfo calls both methods for its
 * "terminal" member.
 */
#include "core/models/payload/iiko_terminal.h"

IikoTerminal IikoTerminal::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    IikoTerminal model;
    model.id = JsonRead::requiredString(json, "id");
    model.name = JsonRead::requiredString(json, "name");
    return model;
}

Json IikoTerminal::toJson() const
{
    Json json = Json::object();
    json["id"] = JsonWrite::string(id);
    json["name"] = JsonWrite::string(name);
    return json;
}
