/*
 * Maps the whole guest-screen context between JSON and the record. decode() parses the text and
 * passes the root node to the node reader, which hands the nested order and rounding rule to their
 * own readers. encode() runs writeJson() on a fresh writer and takes the finished bytes.
 */
#include "core/models/app_context/app_context.h"

AppContext AppContext::fromJson(const JsonNode &json)
{
    JsonRead::requireObject(json);
    AppContext context;
    context.terminalId = JsonRead::nullableString(json, "terminalId");
    context.greetingText = JsonRead::nullableString(json, "greetingText");
    context.greetingLogoImage = JsonRead::nullableString(json, "greetingLogoImage");
    // Without the key the field keeps its initial value, down; an explicit null also ends as down,
    // inside RoundingRuleJson::fromJson.
    if (const auto rule = json.find("roundingRule")) {
        // The rule's reader throws its errors with an empty path because it does not know which
        // key it reads, so the key name is passed along here.
        context.roundingRule = JsonRead::member("roundingRule", [&] { return RoundingRuleJson::fromJson(*rule); });
    }
    context.greetingPromoImages = JsonRead::stringList(json, "greetingPromoImages");
    context.currentIikoScreen = JsonRead::nullableString(json, "currentIikoScreen");
    context.orderOpened = JsonRead::nullableBool(json, "orderOpened");
    context.order = JsonRead::nullableModel(json, "order", &Order::fromJson);
    return context;
}

void AppContext::writeJson(JsonWriter &out) const
{
    out.beginObject();
    if (terminalId) {
        out.key("terminalId").string(*terminalId);
    }
    if (greetingText) {
        out.key("greetingText").string(*greetingText);
    }
    if (greetingLogoImage) {
        out.key("greetingLogoImage").string(*greetingLogoImage);
    }
    // Written even when the input had no such key: a context read from an empty object encodes
    // with "Down".
    out.key("roundingRule").string(RoundingRuleJson::toText(roundingRule));
    out.key("greetingPromoImages").stringList(greetingPromoImages);
    if (currentIikoScreen) {
        out.key("currentIikoScreen").string(*currentIikoScreen);
    }
    if (orderOpened) {
        out.key("orderOpened").boolean(*orderOpened);
    }
    if (order) {
        // The order writes just its own object, so its key has to go out first.
        out.key("order");
        order->writeJson(out);
    }
    out.endObject();
}

AppContext AppContext::decode(const QByteArray &text)
{
    // Held in a local so that the document stays alive while its root is read.
    const JsonDocument document = JsonDocument::parse(text);
    return fromJson(document.root());
}

QByteArray AppContext::encode() const
{
    JsonWriter out;
    writeJson(out);
    return out.take();
}

AppContext AppContext::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    return JsonRead::fromTree<AppContext>(json);
}

Json AppContext::toJson() const
{
    return JsonWrite::toTree(*this);
}

bool AppContext::isPaymentScreen() const
{
    // An absent screen name compares unequal, so it gives false; the match is case-sensitive.
    return currentIikoScreen == QStringLiteral("OrderPayScreen");
}
