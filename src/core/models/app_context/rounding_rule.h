#pragma once

#include "support/json/json_node.h"
#include "support/json/json_writer.h"

#include <QString>

#include <optional>

// How displayed amounts are rounded. JSON texts: "None", "Down", "Up".
enum class RoundingRule {
    none,
    down,
    up,
};

namespace RoundingRuleJson {
// The rule for one of the three JSON texts; nothing for any other text (case matters).
std::optional<RoundingRule> fromText(const QString &text);
QString toText(RoundingRule rule);

// Reads a rule: null gives Down, a known text its rule; any other text or JSON type is a
// JsonDecodeError.
RoundingRule fromJson(const JsonNode &value);
RoundingRule fromJson(const Json &value);
} // namespace RoundingRuleJson
