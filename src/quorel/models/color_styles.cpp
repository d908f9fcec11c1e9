/*
 * Reads and writes a set of optional colours through one table that pairs each JSON key with a
 * member pointer. fromJson and toJson both loop over that table, so a new colour needs a member
 * and a row but no change to either loop.
 */
#include "quorel/models/color_styles.h"

#include "quorel/converters/color_converter_nullable.h"

#include <array>
#include <utility>

namespace {

using ColorStylesField = std::optional<QColor> ColorStyles::*;

// The size 21 must match the number of rows. With fewer rows the rest would hold null keys, which
// the lookup in fromJson cannot take.
const std::array<std::pair<const char *, ColorStylesField>, 21> &colorStylesFields()
{
    static const std::array<std::pair<const char *, ColorStylesField>, 21> table{{
        {"plain_1", &ColorStyles::plain1},
        {"plain_2", &ColorStyles::plain2},
        {"basic_1", &ColorStyles::basic1},
        {"basic_2", &ColorStyles::basic2},
        {"basic_3", &ColorStyles::basic3},
        {"dark_1", &ColorStyles::dark1},
        {"dark_2", &ColorStyles::dark2},
        {"general", &ColorStyles::general},
        {"secondary", &ColorStyles::secondary},
        {"tertiary", &ColorStyles::tertiary},
        {"superdark", &ColorStyles::superdark},
        {"light", &ColorStyles::light},
        {"hint", &ColorStyles::hint},
        {"error", &ColorStyles::error},
        {"success", &ColorStyles::success},
        {"active_order_color", &ColorStyles::activeOrderColor},
        {"order_complite", &ColorStyles::orderComplite},
        {"order_error", &ColorStyles::orderError},
        {"bottombar_background", &ColorStyles::bottombarBackground},
        {"bottombar_icon", &ColorStyles::bottombarIcon},
        {"flex_background", &ColorStyles::flexBackground},
    }};
    return table;
}

} // namespace

ColorStyles ColorStyles::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    ColorStyles styles;
    for (const auto &[key, field] : colorStylesFields()) {
        auto it = json.find(key);
        // Only absence is tested here; a null value goes to the converter, whose optional result
        // is stored as it is.
        if (it != json.end()) {
            styles.*field = JsonRead::member(key, [&] { return ColorConverterNullable::fromJson(*it); });
        }
    }
    return styles;
}

Json ColorStyles::toJson() const
{
    Json json = Json::object();
    for (const auto &[key, field] : colorStylesFields()) {
        // Colours without a value leave no key behind, not even a null one.
        if (this->*field) {
            json[key] = ColorConverterNullable::toJson(this->*field);
        }
    }
    return json;
}
