/*
 * Maps two optional terminal settings between JSON and a record, each independent of the other.
 */
#include "core/models/connect/terminal_config_data.h"

TerminalConfigData TerminalConfigData::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    TerminalConfigData data;
    data.sessionTimeoutMinutes = JsonRead::nullableInt(json, "session_timeout_minutes");
    data.settingsPin = JsonRead::nullableString(json, "settings_pin");
    return data;
}

Json TerminalConfigData::toJson() const
{
    Json json = Json::object();
    // Tests presence, not value: a timeout of 0 is still written, while an unset one leaves no
    // key.
    if (sessionTimeoutMinutes) {
        json["session_timeout_minutes"] = *sessionTimeoutMinutes;
    }
    if (settingsPin) {
        json["settings_pin"] = JsonWrite::string(*settingsPin);
    }
    return json;
}
