/*
 * Reads a recommended dish from a JSON object and writes it back. Both directions use the same six
 * keys, so a field added to one needs its twin in the other.
 */
#include "app/models/app_context/recommendation.h"

#include "support/json/decimal_converter.h"

Recommendation Recommendation::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    Recommendation recommendation;
    recommendation.name = JsonRead::stringOr(json, "name");
    recommendation.tags = JsonRead::stringList(json, "tags");
    recommendation.imageUrl = JsonRead::stringOr(json, "imageUrl");
    recommendation.price = JsonRead::decimalOr(json, "price");
    recommendation.weight = JsonRead::decimalOr(json, "weight");
    recommendation.weightType = JsonRead::stringOr(json, "weightType");
    return recommendation;
}

Json Recommendation::toJson() const
{
    Json json = Json::object();
    json["name"] = JsonWrite::string(name);
    json["tags"] = JsonWrite::stringList(tags);
    json["imageUrl"] = JsonWrite::string(imageUrl);
    // Price and weight are written by DecimalConverter, while the weight's unit travels separately
    // as text under "weightType".
    json["price"] = DecimalConverter::toJson(price);
    json["weight"] = DecimalConverter::toJson(weight);
    json["weightType"] = JsonWrite::string(weightType);
    return json;
}
