/*
 * Converts a brand between JSON and its members. The texts fall back to empty and the config to a
 * default, so toJson writes all four keys even when the document had none.
 */
#include "quorel/models/brand.h"

Brand Brand::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    Brand brand;
    brand.name = JsonRead::stringOr(json, "name");
    brand.companyName = JsonRead::stringOr(json, "company_name");
    brand.slug = JsonRead::stringOr(json, "slug");
    brand.config = JsonRead::modelOr(json, "config", DesignConfig::fromJson, DesignConfig());
    return brand;
}

Json Brand::toJson() const
{
    Json json = Json::object();
    json["name"] = JsonWrite::string(name);
    json["company_name"] = JsonWrite::string(companyName);
    json["slug"] = JsonWrite::string(slug);
    json["config"] = config.toJson();
    return json;
}
