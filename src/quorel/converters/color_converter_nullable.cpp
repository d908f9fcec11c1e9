/*
 * Converts optional design colours between JSON and QColor, with null standing for no colour in
 * both directions and unreadable text reported as a JsonDecodeError.
 */
#include "quorel/converters/color_converter_nullable.h"

#include "support/tools/tools_mapper.h"

std::optional<QColor> ColorConverterNullable::fromJson(const Json &value)
{
    if (value.is_null()) {
        return std::nullopt;
    }
    if (!value.is_string()) {
        throw JsonDecodeError({}, "expected colour string, got " + JsonText::typeName(value));
    }
    try {
        return ToolsMapper::asColor(JsonText::toQString(value.get_ref<const std::string &>()));
    } catch (const std::invalid_argument &error) {
        throw JsonDecodeError({}, error.what());
    }
}

QString ColorConverterNullable::toText(const QColor &color)
{
    // Alpha comes first and the zero padding keeps eight digits: fully transparent red is
    // "#00ff0000", opaque red "#ffff0000".
    return QStringLiteral("#%1").arg(color.rgba(), 8, 16, QLatin1Char('0'));
}

Json ColorConverterNullable::toJson(const std::optional<QColor> &color)
{
    if (!color) {
        return nullptr;
    }
    return JsonWrite::string(toText(*color));
}
