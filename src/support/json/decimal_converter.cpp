#include "support/json/decimal_converter.h"

#include "support/tools/tools_mapper.h"

Decimal DecimalConverter::fromJson(const Json &value)
{
    if (value.is_null()) {
        return Decimal();
    }
    if (value.is_number_integer()) {
        const std::string digits = value.is_number_unsigned() ? std::to_string(value.get<std::uint64_t>())
                                                              : std::to_string(value.get<std::int64_t>());
        if (auto decimal = Decimal::tryParse(digits)) {
            return *decimal;
        }
        throw JsonDecodeError({}, "not an amount: " + digits);
    }
    // Booleans, lists and objects have no decimal text: name their type instead.
    if (!value.is_string() && !value.is_number()) {
        throw JsonDecodeError({}, "expected decimal number or text, got " + JsonText::typeName(value));
    }
    const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    auto decimal = Decimal::tryParse(text);
    if (!decimal) {
        // Quoted in part only: the text may be a million characters long.
        const std::string shown = text.size() > 40 ? text.substr(0, 40) + "…" : text;
        throw JsonDecodeError({}, "not a decimal number: \"" + shown + "\"");
    }
    return *decimal;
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
    return value ? Json(*value) : Json(nullptr);
}
