/*
 * Turns JSON values into decimals by way of their text, whichever of the two JSON representations
 * they come in. Both readers sort values by type, pass the text to a shared parsing helper and
 * throw an error with an empty path, to which callers can add the member's key.
 */
#include "support/json/decimal_converter.h"

#include "support/tools/tools_mapper.h"

namespace {

Decimal fromIntegerText(const std::string &digits)
{
    if (auto decimal = Decimal::tryParse(digits)) {
        return *decimal;
    }
    throw JsonDecodeError({}, "not an amount: " + digits);
}

Decimal fromText(const std::string &text)
{
    auto decimal = Decimal::tryParse(text);
    if (!decimal) {
        // Quoted in part only: the text may be a million characters long.
        const std::string shown = text.size() > 40 ? text.substr(0, 40) + "…" : text;
        throw JsonDecodeError({}, "not a decimal number: \"" + shown + "\"");
    }
    return *decimal;
}

// Booleans, lists and objects have no decimal text: name their type instead.
[[noreturn]] void noDecimal(const std::string &typeName)
{
    throw JsonDecodeError({}, "expected decimal number or text, got " + typeName);
}

} // namespace

Decimal DecimalConverter::fromJson(const Json &value)
{
    if (value.is_null()) {
        return Decimal();
    }
    if (value.is_number_integer()) {
        // The library counts unsigned values as integers too. Read as signed, 18446744073709551615
        // would turn into -1, so the two kinds are converted apart.
        return fromIntegerText(value.is_number_unsigned() ? std::to_string(value.get<std::uint64_t>())
                                                          : std::to_string(value.get<std::int64_t>()));
    }
    // Integers have returned above, so a number that gets past this check is a floating-point one.
    if (!value.is_string() && !value.is_number()) {
        noDecimal(JsonText::typeName(value));
    }
    // A string is taken directly because dump() would put quotes around it. For a double, dump()
    // writes the shortest text that reads back the same, so 0.10 arrives as "0.1".
    return fromText(value.is_string() ? value.get_ref<const std::string &>() : value.dump());
}

Decimal DecimalConverter::fromJson(const JsonNode &value)
{
    switch (value.type()) {
    case JsonNode::Type::null:
        return Decimal();
    case JsonNode::Type::integer:
    case JsonNode::Type::unsignedInteger:
        return fromIntegerText(value.numberText());
    case JsonNode::Type::real:
        return fromText(value.numberText());
    case JsonNode::Type::string:
        return fromText(std::string(value.string()));
    default:
        break;
    }
    noDecimal(value.typeName());
}

Json DecimalConverter::toJson(const Decimal &value)
{
    return value.toStdString();
}

std::optional<double> DoubleNullableStringConverter::fromJson(const Json &value)
{
    return ToolsMapper::asDoubleNullable(value);
}

Json DoubleNullableStringConverter::toJson(std::optional<double> value)
{
    // No value is written as an explicit JSON null, so the key stays in the output.
    return value ? Json(*value) : Json(nullptr);
}
