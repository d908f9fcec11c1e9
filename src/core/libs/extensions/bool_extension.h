#pragma once

#include "support/json/json.h"

#include <optional>

namespace BoolExtension {
// A loose configuration value as a boolean:
// - null gives nothing, a boolean itself;
// - a string is lower-cased (not trimmed): "true", "1", "yes", "on" give true;
//   "false", "0", "no", "off" give false; any other text gives nothing;
// - any other value: equal to 1 gives true, equal to 0 gives false, else nothing.
std::optional<bool> asBool(const Json &value);
} // namespace BoolExtension
