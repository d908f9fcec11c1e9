/*
 * Reads and writes the plugin's address as two required texts, terminal_id and component_name;
 * fromJson checks that the value is an object before reading either.
 */
#include "core/models/payload/connection.h"

Connection Connection::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    Connection model;
    model.terminalId = JsonRead::requiredString(json, "terminal_id");
    model.componentName = JsonRead::requiredString(json, "component_name");
    return model;
}

Json Connection::toJson() const
{
    Json json = Json::object();
    json["terminal_id"] = JsonWrite::string(terminalId);
    json["component_name"] = JsonWrite::string(componentName);
    return json;
}
