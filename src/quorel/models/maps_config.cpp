#include "quorel/models/maps_config.h"

MapsConfig MapsConfig::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    MapsConfig config;
    config.mapService = JsonRead::stringOr(json, "map_service");
    config.homescreenMap = JsonRead::stringOr(json, "homescreen_map");
    config.mapStyle = JsonRead::stringOr(json, "map_style");
    config.apiKey = JsonRead::stringOr(json, "api_key");
    config.yandexWebApiKey = JsonRead::stringOr(json, "yandex_web_api_key");
    return config;
}

Json MapsConfig::toJson() const
{
    Json json = Json::object();
    json["map_service"] = JsonWrite::string(mapService);
    json["homescreen_map"] = JsonWrite::string(homescreenMap);
    json["map_style"] = JsonWrite::string(mapStyle);
    json["api_key"] = JsonWrite::string(apiKey);
    json["yandex_web_api_key"] = JsonWrite::string(yandexWebApiKey);
    return json;
}
