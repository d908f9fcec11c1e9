/*
 * Turns exact decimals into display text in small steps that build on each other: pad the
 * fraction, group the thousands, then drop a zero fraction. Rounding happens on the Decimal before
 * any text is made.
 */
#include "core/tools/tools_mapper_decimal.h"

#include "support/tools/tools_mapper.h"

Decimal ToolsMapperDecimal::roundByRule(const Decimal &amount, RoundingRule rule)
{
    switch (rule) {
    case RoundingRule::none:
        return amount;
    case RoundingRule::down:
        return amount.floor();
    case RoundingRule::up:
        return amount.ceil();
    }
    // Reached only by a value outside the listed rules; the amount then passes unchanged.
    return amount;
}

QString ToolsMapperDecimal::twoAfterDot(const Decimal &amount)
{
    return ToolsMapper::padTwoAfterDot(amount.toString());
}

QString ToolsMapperDecimal::roundPrice_twoAfterDot(const Decimal &amount)
{
    return ToolsMapper::groupThousands(twoAfterDot(amount));
}

QString ToolsMapperDecimal::roundPrice_optionalDot(const Decimal &amount)
{
    return ToolsMapper::dropZeroFraction(roundPrice_twoAfterDot(amount));
}

QString ToolsMapperDecimal::money(const Decimal &amount)
{
    // 1234.5 becomes "1234.50", is grouped, and keeps its fraction because that is not zero.
    return roundPrice_optionalDot(amount.round(2));
}

QString ToolsMapperDecimal::roundDouble(const Decimal &amount)
{
    // Money from the POS carries at most two decimals; anything finer is rounded, not shown.
    return twoAfterDot(amount.round(2));
}

int ToolsMapperDecimal::decimalPlaces(const Decimal &amount)
{
    return amount.round(2).isInteger() ? 0 : 2;
}
