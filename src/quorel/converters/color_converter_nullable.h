#pragma once

#include "support/json/json.h"

#include <QColor>

#include <optional>

// Colours of the design configuration. Reading: null gives no colour; otherwise the value must be
// a string read by ToolsMapper::asColor ("#RRGGBB", "RRGGBB", "#AARRGGBB", "AARRGGBB"); any other
// value is a JsonDecodeError. Writing: "#" and the ARGB value as eight lower-case hex digits.
namespace ColorConverterNullable {
std::optional<QColor> fromJson(const Json &value);
Json toJson(const std::optional<QColor> &color);
// "#aarrggbb".
QString toText(const QColor &color);
} // namespace ColorConverterNullable
