/*
 * Translates the rounding rule between the enum and its JSON texts. Both readers treat null and
 * wrong types themselves and leave the text to ruleNamed(), so a JSON node and a JSON tree accept
 * the same values.
 */
#include "core/models/app_context/rounding_rule.h"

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
        // Leaves the switch for the return below, which also covers a value outside the enum.
        break;
    }
    return QStringLiteral("Down");
}

namespace {

// Turns the empty result of fromText() into an error that quotes the text: "down" in lower case
// throws, "Down" passes. The path is left empty because the key is known only to the caller.
RoundingRule ruleNamed(std::string_view text)
{
    if (auto rule = RoundingRuleJson::fromText(QString::fromUtf8(text.data(), qsizetype(text.size())))) {
        return *rule;
    }
    throw JsonDecodeError({}, "unknown rounding rule \"" + std::string(text) + "\" (expected None, Down or Up)");
}

} // namespace

RoundingRule RoundingRuleJson::fromJson(const JsonNode &value)
{
    if (value.isNull()) {
        return RoundingRule::down;
    }
    if (!value.isString()) {
        throw JsonDecodeError({}, "expected string, got " + value.typeName());
    }
    return ruleNamed(value.string());
}

RoundingRule RoundingRuleJson::fromJson(const Json &value)
{
    if (value.is_null()) {
        return RoundingRule::down;
    }
    if (!value.is_string()) {
        throw JsonDecodeError({}, "expected string, got " + JsonText::typeName(value));
    }
    return ruleNamed(value.get_ref<const std::string &>());
}
