/*
 * Maps the rounding rule to and from its JSON text. Reading goes through fromText and writing
 * through toText, so a new rule needs a branch in both.
 */
#include "app/models/app_context/rounding_rule.h"

// The match is exact and case-sensitive: "Down" is accepted, "down" yields nothing and makes
// fromJson throw.
std::optional<RoundingRule> RoundingRuleJson::fromText(const QString &text)
{
    if (text == QLatin1String("None")) {
        return RoundingRule::none;
    }
    if (text == QLatin1String("Down")) {
        return RoundingRule::down;
    }
    if (text == QLatin1String("Up")) {
        return RoundingRule::up;
    }
    return std::nullopt;
}

QString RoundingRuleJson::toText(RoundingRule rule)
{
    switch (rule) {
    case RoundingRule::none:
        return QStringLiteral("None");
    case RoundingRule::up:
        return QStringLiteral("Up");
    case RoundingRule::down:
        break;
    }
    return QStringLiteral("Down");
}

RoundingRule RoundingRuleJson::fromJson(const Json &value)
{
    // Null means Down, whereas an unknown text is an error.
    if (value.is_null()) {
        return RoundingRule::down;
    }
    if (!value.is_string()) {
        // The path stays empty because this function sees only the value, not the key it was read
        // from.
        throw JsonDecodeError({}, "expected string, got " + JsonText::typeName(value));
    }
    const std::string &text = value.get_ref<const std::string &>();
    if (auto rule = fromText(JsonText::toQString(text))) {
        return *rule;
    }
    throw JsonDecodeError({}, "unknown rounding rule \"" + text + "\" (expected None, Down or Up)");
}

Json RoundingRuleJson::toJson(RoundingRule rule)
{
    return JsonWrite::string(toText(rule));
}
