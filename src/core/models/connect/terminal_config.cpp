/*
 * Maps the optional settings block both ways; when data is unset no key is written and the output
 * is {}.
 */
#include "core/models/connect/terminal_config.h"

TerminalConfig TerminalConfig::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    TerminalConfig config;
    config.data = JsonRead::nullableModel(json, "data", &TerminalConfigData::fromJson);
    return config;
}

Json TerminalConfig::toJson() const
{
    Json json = Json::object();
    if (data) {
        json["data"] = data->toJson();
    }
    return json;
}
