/*
 * Converts the guest screen context to and from JSON and answers one question about the open POS
 * screen. Reading starts from a default context and fills it key by key, handing the order to
 * Order::fromJson. Writing mirrors this, with the rounding rule and the promo images present in
 * the output even at their defaults.
 */
#include "app/models/app_context/app_context.h"

AppContext AppContext::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    AppContext context;
    context.terminalId = JsonRead::nullableString(json, "terminalId");
    context.greetingText = JsonRead::nullableString(json, "greetingText");
    context.greetingLogoImage = JsonRead::nullableString(json, "greetingLogoImage");
    // Without the key the default, down, stays. A null under the key is not skipped but goes to
    // RoundingRuleJson.
    if (auto it = json.find("roundingRule"); it != json.end()) {
        context.roundingRule = JsonRead::member("roundingRule", [&] { return RoundingRuleJson::fromJson(*it); });
    }
    context.greetingPromoImages = JsonRead::stringList(json, "greetingPromoImages");
    context.currentIikoScreen = JsonRead::nullableString(json, "currentIikoScreen");
    context.orderOpened = JsonRead::nullableBool(json, "orderOpened");
    context.order = JsonRead::nullableModel(json, "order", &Order::fromJson);
    return context;
}

Json AppContext::toJson() const
{
    Json json = Json::object();
    if (terminalId) {
        json["terminalId"] = JsonWrite::string(*terminalId);
    }
    if (greetingText) {
        json["greetingText"] = JsonWrite::string(*greetingText);
    }
    if (greetingLogoImage) {
        json["greetingLogoImage"] = JsonWrite::string(*greetingLogoImage);
    }
    json["roundingRule"] = RoundingRuleJson::toJson(roundingRule);
    json["greetingPromoImages"] = JsonWrite::stringList(greetingPromoImages);
    if (currentIikoScreen) {
        json["currentIikoScreen"] = JsonWrite::string(*currentIikoScreen);
    }
    // Tests whether a value is present, not the value itself, so false is written too.
    if (orderOpened) {
        json["orderOpened"] = *orderOpened;
    }
    if (order) {
        json["order"] = order->toJson();
    }
    return json;
}

// False when no screen name was sent, as an empty optional equals no string. The comparison is
// case-sensitive.
bool AppContext::isPaymentScreen() const
{
    return currentIikoScreen == QStringLiteral("OrderPayScreen");
}
