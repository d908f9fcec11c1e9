/*
 * Assembles the terminal, its group and its restaurant from three required nested objects, each
 * decoded by its own model. toJson mirrors this key for key, so its output can be given back to
 * fromJson.
 */
#include "core/models/payload/terminal_info.h"

TerminalInfo TerminalInfo::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    TerminalInfo info;
    info.terminal = JsonRead::requiredModel(json, "terminal", &IikoTerminal::fromJson);
    info.terminalGroup = JsonRead::requiredModel(json, "terminal_group", &IikoTerminalGroup::fromJson);
    info.restaurant = JsonRead::requiredModel(json, "restaurant", &IikoRestaurant::fromJson);
    return info;
}

Json TerminalInfo::toJson() const
{
    Json json = Json::object();
    json["terminal"] = terminal.toJson();
    json["terminal_group"] = terminalGroup.toJson();
    json["restaurant"] = restaurant.toJson();
    return json;
}
