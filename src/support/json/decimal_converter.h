#pragma once

#include "support/json/json.h"
#include "support/json/json_node.h"

// Reads and writes decimals in JSON. Reading: null gives 0; an integer (of any size) gives
// that integer exactly; any other number or a string is turned into its text and parsed, and
// text that is not a decimal number is a decoding error, as is a Boolean, list or object.
// Numbers with a fraction pass through a double on parsing, so they are exact to about 15
// significant digits; decimal text is exact to 50. Writing: the exact plain text as a JSON string.
namespace DecimalConverter {
Decimal fromJson(const Json &value);
Decimal fromJson(const JsonNode &value);
Json toJson(const Decimal &value);
} // namespace DecimalConverter

// Reads a nullable real number with ToolsMapper::asDoubleNullable; writes it unchanged.
namespace DoubleNullableStringConverter {
std::optional<double> fromJson(const Json &value);
Json toJson(std::optional<double> value);
} // namespace DoubleNullableStringConverter
