/*
 * Reads a promotion from a JSON object and writes it back under the same three keys, so a key
 * renamed in one direction must be renamed in the other.
 */
#include "app/models/app_context/promotion.h"

Promotion Promotion::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    Promotion promotion;
    promotion.name = JsonRead::stringOr(json, "name");
    promotion.tags = JsonRead::stringList(json, "tags");
    promotion.imageUrl = JsonRead::stringOr(json, "imageUrl");
    return promotion;
}

Json Promotion::toJson() const
{
    Json json = Json::object();
    json["name"] = JsonWrite::string(name);
    json["tags"] = JsonWrite::stringList(tags);
    json["imageUrl"] = JsonWrite::string(imageUrl);
    return json;
}
