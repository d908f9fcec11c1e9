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

    // Display texts of a floating-point amount (loyalty points). The value is cut, never rounded,
    // to two decimals: 99.999 shows as 99.99. Not a finite number: an empty text.
    // "12.5" -> "12.50", "5" -> "5.00".
    static QString twoAfterDot(double value);
    // Grouped integer part and always two decimals: 1234.5 -> "1\u00A0234.50".
    static QString roundPrice_twoAfterDot(double value);
    // Grouped integer part, decimals only when they are not zero: 150 -> "150", 12.5 -> "12.50".
    static QString roundPrice_optionalDot(double value);

    // Shared steps of the decimal and floating-point formatters, on plain number text
    // ("-1234.5": digits, an optional "-" and an optional ".").
    // At least two digits after the point: "5" -> "5.00", "12.5" -> "12.50", "0.055" unchanged.
    static QString padTwoAfterDot(const QString &plain);
    // `separator` (by default a no-break space, U+00A0) between groups of three digits of the
    // integer part; the sign stays in front of the digits: "-1234.50" -> "-1\u00A0234.50".
    static QString groupThousands(const QString &plain, const QString &separator = QString(QChar(0x00A0)));
    // The text without its fraction when the fraction is "00": "1\u00A0234.00" -> "1\u00A0234".
    static QString dropZeroFraction(const QString &text);
};
