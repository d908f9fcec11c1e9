/*
 * Reads and writes a recommended dish as a flat object, in which even empty texts and zero amounts
 * are written.
 */
#include "core/models/app_context/recommendation.h"

Recommendation Recommendation::fromJson(const JsonNode &json)
{
    JsonRead::requireObject(json);
    Recommendation recommendation;
    recommendation.name = JsonRead::stringOr(json, "name");
    recommendation.tags = JsonRead::stringList(json, "tags");
    recommendation.imageUrl = JsonRead::stringOr(json, "imageUrl");
    // Price and weight are Decimal rather than double, so decimal fractions such as 0.1 need no
    // binary rounding. The unit of the weight travels apart from the number, in weightType.
    recommendation.price = JsonRead::decimalOr(json, "price");
    recommendation.weight = JsonRead::decimalOr(json, "weight");
    recommendation.weightType = JsonRead::stringOr(json, "weightType");
    return recommendation;
}

void Recommendation::writeJson(JsonWriter &out) const
{
    out.beginObject();
    out.key("name").string(name);
    out.key("tags").stringList(tags);
    out.key("imageUrl").string(imageUrl);
    out.key("price").decimal(price);
    out.key("weight").decimal(weight);
    out.key("weightType").string(weightType);
    out.endObject();
}
