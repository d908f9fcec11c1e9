#include "support/json/decimal_converter.h"

#include "support/tools/tools_mapper.h"

Decimal DecimalConverter::fromJson(const Json &value)
{
    if (value.is_null()) {
        return Decimal();
    }
    if (value.is_number_integer()) {
        return value.is_number_unsigned() ? Decimal::parse(QString::number(value.get<std::uint64_t>()))
                                          : Decimal(static_cast<long long>(value.get<std::int64_t>()));
    }
    // Booleans, lists and objects have no decimal text: name their type instead.
    if (!value.is_string() && !value.is_number()) {
        throw JsonDecodeError({}, "expected decimal number or text, got " + JsonText::typeName(value));
    }
    const std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    auto decimal = Decimal::tryParse(text);
    if (!decimal) {
        throw JsonDecodeError({}, "not a decimal number: \"" + text + "\"");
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
