/*
 * Converts the loyalty part of an order to and from JSON. The two lists are converted element by
 * element through the fromJson of their own types, and the rest are plain strings, numbers and
 * flags. No field is optional, so the output has all the keys even for a default object.
 */
#include "app/models/app_context/loyalty.h"

// The Or readers take a missing key without failing, so the result does not show whether a value
// was sent or filled in.
Loyalty Loyalty::fromJson(const Json &json)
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
    // Spent points are read as a fraction-capable double, while the earned points and the client's
    // balances are whole numbers.
    loyalty.orderPointsSpent = JsonRead::doubleOr(json, "orderPointsSpent");
    loyalty.orderPointsEarned = JsonRead::intOr(json, "orderPointsEarned");
    loyalty.promotionsApplied = JsonRead::intOr(json, "promotionsApplied");
    loyalty.bonusEarnEnabled = JsonRead::boolOr(json, "bonusEarnEnabled");
    loyalty.loyaltyEnabled = JsonRead::boolOr(json, "loyaltyEnabled");
    return loyalty;
}

// Zero counts and false flags are written like other values. A new field has to be added here and
// in fromJson, or it is lost on a round trip.
Json Loyalty::toJson() const
{
    Json json = Json::object();
    json["recommendations"] = JsonWrite::modelList(recommendations);
    json["promotions"] = JsonWrite::modelList(promotions);
    json["anonymousGreetingText"] = JsonWrite::string(anonymousGreetingText);
    json["anonymousLoyaltyText"] = JsonWrite::string(anonymousLoyaltyText);
    json["anonymousQrData"] = JsonWrite::string(anonymousQrData);
    json["clientGreetingMessage"] = JsonWrite::string(clientGreetingMessage);
    json["clientPointsTotal"] = clientPointsTotal;
    json["clientPointsAvailable"] = clientPointsAvailable;
    json["orderPointsSpent"] = orderPointsSpent;
    json["orderPointsEarned"] = orderPointsEarned;
    json["promotionsApplied"] = promotionsApplied;
    json["bonusEarnEnabled"] = bonusEarnEnabled;
    json["loyaltyEnabled"] = loyaltyEnabled;
    return json;
}
