#pragma once

#include "quorel/models/text_style.h"
#include "support/json/json.h"

#include <optional>

// Text styles of the design configuration. JSON object keys:
//  "font_family"    required string; a file path or URL names its family: the part after the
//                   last "/", then the part before the first ".";
//  "size"           font size;
//  "letter_spacing" per cent of the size (the style's spacing is size × value / 100, set only
//                   when both are present);
//  "height"         line height as a multiple of the size;
//  "weight"         the variable-font axis "wght";
//  "width"          the variable-font axis "wdth".
// Numbers are read with the nullable number converter (text that does not parse is absent).
// Read styles fall back to the family "Pragmatica" and carry no colour.
// Writing gives "size", "height", "font_family" and "letter_spacing" always (null when absent),
// then "weight" and "width" only when the style has those axes.
namespace TextStyleConverter {
TextStyle fromJson(const Json &value);
Json toJson(const TextStyle &style);
// The family named by a "font_family" value.
QString familyName(const QString &fontFamily);
// The fallback list of every design text style.
const QStringList &defaultFallback();
} // namespace TextStyleConverter

// The same with null as "no style".
namespace TextStyleConverterNullable {
std::optional<TextStyle> fromJson(const Json &value);
Json toJson(const std::optional<TextStyle> &style);
} // namespace TextStyleConverterNullable
