#pragma once

#include "support/json/json.h"

#include <QColor>

#include <optional>

// Value conversions shared by the models.
class ToolsMapper {
public:
    // An integer or real number as a real number; null gives nothing; anything else is turned
    // into text, stripped of all blanks and parsed, nothing when that fails.
    static std::optional<double> asDoubleNullable(const Json &value);
    static std::optional<double> asDoubleNullable(const QString &text);

    // "#RRGGBB", "RRGGBB", "#AARRGGBB" or "AARRGGBB" as a colour; six digits are opaque.
    // Throws std::invalid_argument when the text is not such a colour.
    static QColor asColor(const QString &text);
};
