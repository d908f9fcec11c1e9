#include "quorel/models/font_styles.h"

#include "quorel/converters/text_style_converter.h"

#include <array>
#include <utility>

namespace {

using FontStylesField = std::optional<TextStyle> FontStyles::*;

const std::array<std::pair<const char *, FontStylesField>, 7> &fontStylesFields()
{
    static const std::array<std::pair<const char *, FontStylesField>, 7> table{{
        {"small", &FontStyles::styleSmall},
        {"small_2", &FontStyles::styleSmall2},
        {"medium", &FontStyles::styleMedium},
        {"name", &FontStyles::styleName},
        {"basic", &FontStyles::styleBasic},
        {"big", &FontStyles::styleBig},
        {"title", &FontStyles::styleTitle},
    }};
    return table;
}

} // namespace

FontStyles FontStyles::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    FontStyles styles;
    for (const auto &[key, field] : fontStylesFields()) {
        auto it = json.find(key);
        if (it != json.end()) {
            styles.*field = JsonRead::member(key, [&] { return TextStyleConverterNullable::fromJson(*it); });
        }
    }
    return styles;
}

Json FontStyles::toJson() const
{
    Json json = Json::object();
    for (const auto &[key, field] : fontStylesFields()) {
        if (this->*field) {
            json[key] = TextStyleConverter::toJson(*(this->*field));
        }
    }
    return json;
}
