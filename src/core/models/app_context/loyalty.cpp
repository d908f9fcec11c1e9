/*
 * Converts the loyalty block of an order between JSON and its record. The two lists go element by
 * element through the readers and writers of Recommendation and Promotion, and the remaining
 * fields are plain texts, numbers and flags. Reader and writer spell the keys separately, so a key
 * renamed in one of them has to be renamed in the other, or the value is lost between encoding and
 * decoding.
 */
#include "core/models/app_context/loyalty.h"

Loyalty Loyalty::fromJson(const JsonNode &json)
{
    JsonRead::requireObject(json);
    Loyalty loyalty;
    loyalty.recommendations = JsonRead::modelList(json, "recommendations", &Recommendation::fromJson);
    loyalty.promotions = JsonRead::modelList(json, "promotions", &Promotion::fromJson);
    loyalty.anonymousGreetingText = JsonRead::stringOr(json, "anonymousGreetingText");
    loyalty.anonymousLoyaltyText = JsonRead::stringOr(json, "anonymousLoyaltyText");
    loyalty.anonymousQrData = JsonRead::stringOr(json, "anonymousQrData");
    loyalty.clientGreetingMessage = JsonRead::stringOr(json, "clientGreetingMessage");
    loyalty.clientPointsTotal = JsonRead::intOr(json, "clientPointsTotal");
    loyalty.clientPointsAvailable = JsonRead::intOr(json, "clientPointsAvailable");
    // Read as a double, unlike the other point counts, so a fractional amount such as 12.5 fits.
    loyalty.orderPointsSpent = JsonRead::doubleOr(json, "orderPointsSpent");
    loyalty.orderPointsEarned = JsonRead::intOr(json, "orderPointsEarned");
    loyalty.promotionsApplied = JsonRead::intOr(json, "promotionsApplied");
    loyalty.bonusEarnEnabled = JsonRead::boolOr(json, "bonusEarnEnabled");
    loyalty.loyaltyEnabled = JsonRead::boolOr(json, "loyaltyEnabled");
    return loyalty;
}

// No field is optional here: zero counts, false flags and empty texts are written out like the
// rest, and an order without loyalty data still produces the complete object.
void Loyalty::writeJson(JsonWriter &out) const
{
    out.beginObject();
    out.key("recommendations").records(recommendations);
    out.key("promotions").records(promotions);
    out.key("anonymousGreetingText").string(anonymousGreetingText);
    out.key("anonymousLoyaltyText").string(anonymousLoyaltyText);
    out.key("anonymousQrData").string(anonymousQrData);
    out.key("clientGreetingMessage").string(clientGreetingMessage);
    out.key("clientPointsTotal").integer(clientPointsTotal);
    out.key("clientPointsAvailable").integer(clientPointsAvailable);
    out.key("orderPointsSpent").real(orderPointsSpent);
    out.key("orderPointsEarned").integer(orderPointsEarned);
    out.key("promotionsApplied").integer(promotionsApplied);
    out.key("bonusEarnEnabled").boolean(bonusEarnEnabled);
    out.key("loyaltyEnabled").boolean(loyaltyEnabled);
    out.endObject();
}
