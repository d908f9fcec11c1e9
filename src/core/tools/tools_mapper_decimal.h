#pragma once

#include "core/models/app_context/rounding_rule.h"
#include "support/decimal/decimal.h"

#include <QString>

// Rounding and display texts of exact decimal amounts: prices, costs, quantities, weights.
// Group separator is the no-break space U+00A0, the decimal point always "."; the currency sign
// is never part of the text. Stateless; registered in the service registry.
class ToolsMapperDecimal {
public:
    // Whole currency units by the rule: `down` is the floor, `up` the ceiling, `none` keeps
    // every decimal. 12.40 -> 12 (down), 13 (up); -12.40 -> -13 (down), -12 (up).
    static Decimal roundByRule(const Decimal &amount, RoundingRule rule);

    // Grouped integer part, ".dd" only when the fraction is not zero:
    // 1234 -> "1\u00A0234", 1234.5 -> "1\u00A0234.50".
    static QString roundPrice_optionalDot(const Decimal &amount);
    // Grouped integer part, always with the fraction: 5 -> "5.00", 1234.5 -> "1\u00A0234.50".
    static QString roundPrice_twoAfterDot(const Decimal &amount);
    // A money amount (a cost or a price) as roundPrice_optionalDot shows it, rounded to two places
    // first (halves away from zero), as the total is: 12.345 -> "12.35", 12.004 -> "12",
    // 1234.5 -> "1\u00A0234.50". Quantities and weights keep their digits.
    static QString money(const Decimal &amount);
    // Plain text with at least two digits after the point: 5 -> "5.00", 12.5 -> "12.50",
    // 0.05 -> "0.05".
    static QString twoAfterDot(const Decimal &amount);
    // Money text with exactly two decimals: rounded half away from zero at the second decimal
    // (12.345 -> "12.35"), then as twoAfterDot.
    static QString roundDouble(const Decimal &amount);
    // 2 when the amount rounded to two places (halves away from zero) has a non-zero fraction,
    // else 0: 12 -> 0, 12.5 -> 2, 12.004 -> 0, 12.005 -> 2.
    static int decimalPlaces(const Decimal &amount);
};
