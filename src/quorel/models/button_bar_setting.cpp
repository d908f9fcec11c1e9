/*
 * Reads and writes an entry with two optional parts; null labels read as absent, and toJson leaves
 * out whatever is absent, so an empty entry is written as {}.
 */
#include "quorel/models/button_bar_setting.h"

ButtonBarSetting ButtonBarSetting::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    ButtonBarSetting setting;
    setting.link = JsonRead::nullableString(json, "link");
    auto labels = json.find("labels");
    if (labels != json.end() && !labels->is_null()) {
        setting.labels = *labels;
    }
    return setting;
}

Json ButtonBarSetting::toJson() const
{
    Json json = Json::object();
    if (link) {
        json["link"] = JsonWrite::string(*link);
    }
    if (labels) {
        json["labels"] = *labels;
    }
    return json;
}
