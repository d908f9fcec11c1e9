/*
 * Maps a settings update between JSON and a record, leaving the nested data object to
 * TerminalConfigData. That object is required, but the settings inside it are optional, so {} is a
 * valid update.
 */
#include "core/models/rabbit/update_config_data.h"

UpdateConfigData UpdateConfigData::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    UpdateConfigData update;
    update.terminalId = JsonRead::requiredString(json, "terminal_id");
    update.key = JsonRead::requiredString(json, "key");
    update.data = JsonRead::requiredModel(json, "data", &TerminalConfigData::fromJson);
    return update;
}

Json UpdateConfigData::toJson() const
{
    Json json = Json::object();
    json["terminal_id"] = JsonWrite::string(terminalId);
    json["key"] = JsonWrite::string(key);
    json["data"] = data.toJson();
    return json;
}
