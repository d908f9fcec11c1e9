#include "quorel/models/localization.h"

Localization Localization::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    Localization localization;
    localization.name = JsonRead::stringOr(json, "name");
    localization.serverUrl = JsonRead::stringOr(json, "server_url");
    if (!localization.serverUrl.endsWith(QLatin1Char('/'))) {
        localization.serverUrl.append(QLatin1Char('/'));
    }
    localization.designConfig = JsonRead::modelOr(json, "config", DesignConfig::fromJson, DesignConfig());
    localization.associatedDomains = JsonRead::stringList(json, "associated_domains");
    localization.brands = JsonRead::modelList(json, "brands", Brand::fromJson);
    return localization;
}

Json Localization::toJson() const
{
    Json json = Json::object();
    json["name"] = JsonWrite::string(name);
    json["server_url"] = JsonWrite::string(serverUrl);
    json["config"] = designConfig.toJson();
    json["associated_domains"] = JsonWrite::stringList(associatedDomains);
    json["brands"] = JsonWrite::modelList(brands);
    return json;
}
