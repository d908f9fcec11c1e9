/*
 * Reads and writes one tab entry as a JSON object under the same four keys; toJson writes each key
 * even when its field is empty or 0, so an absent key becomes present after a round trip.
 */
#include "quorel/models/tap_bar_setting.h"

TapBarSetting TapBarSetting::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    TapBarSetting setting;
    setting.deeplink = JsonRead::stringOr(json, "deeplink");
    setting.icon = JsonRead::stringOr(json, "icon");
    setting.iconActive = JsonRead::stringOr(json, "icon_active");
    setting.order = JsonRead::intOr(json, "order");
    return setting;
}

Json TapBarSetting::toJson() const
{
    Json json = Json::object();
    json["deeplink"] = JsonWrite::string(deeplink);
    json["icon"] = JsonWrite::string(icon);
    json["icon_active"] = JsonWrite::string(iconActive);
    json["order"] = order;
    return json;
}
