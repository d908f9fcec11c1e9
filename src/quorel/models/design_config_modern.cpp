/*
 * Supplies the built-in colours and text styles of the modern preset and reads such a preset from
 * JSON. As the base class needs the key tables to hold values, the constructor passes it the
 * schema before anything is set. Each palette is the shared text styles plus a complete set of
 * colours. The full form takes the light palette and changes one colour, so its defaults are not
 * identical to light().
 */
#include "quorel/models/design_config_modern.h"

const DesignPresetSchema &DesignConfigModernOptional::presetSchema()
{
    // The order of these tables is also the order of the values, because ModernColorKey and
    // ModernTextStyleKey find a value by its place in them.
    static const DesignPresetSchema schema =
        DesignPresetSchema::of("modern", DesignKeys::kModernTextStyles, DesignKeys::kModernColors);
    return schema;
}

DesignConfigModernOptional::DesignConfigModernOptional() : DesignPresetOptional(presetSchema()) {}

DesignConfigModernOptional DesignConfigModernOptional::fromJson(const Json &json)
{
    DesignConfigModernOptional preset;
    preset.readJson(json);
    return preset;
}

// The text styles are the same in the built-in defaults and in both palettes.
void DesignConfigModernOptional::fillTextStyles(DesignConfigModernOptional &preset)
{
    preset.setTextStyle(u"small", style("Pragmatica", 12, 4.0, 5.0 / 4.0, 550.0, 90.0));
    preset.setTextStyle(u"small_2", style("Pragmatica", 14, 4.0, 15.0 / 14.0, 650.0, 80.0));
    preset.setTextStyle(u"medium", style("Pragmatica", 20, 4.0, 1.0, 650.0, 80.0));
    // The third argument is left without a value here and in "basic", which differs from passing
    // 0.0. The ratio 20/21 of size 42 gives 40.
    preset.setTextStyle(u"name", style("Pragmatica", 42, std::nullopt, 20.0 / 21.0, 800.0, 60.0));
    preset.setTextStyle(u"basic", style("Pragmatica", 60, std::nullopt, 5.0 / 6.0, 800.0, 60.0));
    preset.setTextStyle(u"big", style("Pragmatica", 100, -1.0, 4.0 / 5.0, 760.0, 55.0));
}

DesignConfigModernOptional DesignConfigModernOptional::light()
{
    DesignConfigModernOptional preset;
    fillTextStyles(preset);
    // The keys go in as strings, so they bypass the compile-time check that ModernColorKey makes.
    // A misspelt key would not be caught by that check.
    preset.setColor(u"basic_1", rgb(0xF0F0F0));
    preset.setColor(u"basic_2", rgb(0xD0D0D0));
    preset.setColor(u"basic_3", rgb(0x202020));
    preset.setColor(u"plain_1", rgb(0x000000));
    preset.setColor(u"general", rgb(0xFF6060));
    preset.setColor(u"secondary", rgb(0xFFDC60));
    preset.setColor(u"tertiary", rgb(0xFFEEB1));
    preset.setColor(u"dark_1", rgb(0x583030));
    preset.setColor(u"green", rgb(0x00740C));
    preset.setColor(u"error", rgb(0x7F0000));
    preset.setColor(u"success", rgb(0x027F00));
    preset.setColor(u"process", rgb(0xD8B845));
    preset.setColor(u"hint", rgb(0xFFF1DC));
    return preset;
}

DesignConfigModernOptional DesignConfigModernOptional::dark()
{
    DesignConfigModernOptional preset;
    fillTextStyles(preset);
    preset.setColor(u"basic_1", rgb(0x202020));
    preset.setColor(u"basic_2", rgb(0xD0D0D0));
    preset.setColor(u"basic_3", rgb(0xF0F0F0));
    // plain_1 is white in this dark palette and black in light(), the opposite of the basic and
    // classic presets.
    preset.setColor(u"plain_1", rgb(0xFFFFFF));
    preset.setColor(u"general", rgb(0x490606));
    preset.setColor(u"secondary", rgb(0xCB552A));
    preset.setColor(u"tertiary", rgb(0xFFEEB1));
    preset.setColor(u"dark_1", rgb(0xA34522));
    preset.setColor(u"green", rgb(0x00740C));
    preset.setColor(u"error", rgb(0xFF4343));
    // This differs from light() by a single step of red, 0x03 against 0x02, so the two are not
    // interchangeable in an exact comparison.
    preset.setColor(u"success", rgb(0x037F00));
    preset.setColor(u"process", rgb(0xAB900A));
    preset.setColor(u"hint", rgb(0x981F1F));
    return preset;
}

DesignConfigModernOptional DesignConfigModernOptional::copyWithFontStyle(const std::optional<FontStyles> &fontStyles) const
{
    if (!fontStyles) {
        return *this;
    }
    // Keys outside the modern tables, such as "title", are lost when the merged JSON is read back.
    return fromJson(overlaid(fontStyles->toJson()));
}

DesignConfigModernOptional DesignConfigModernOptional::copyWithColorStyle(const std::optional<ColorStyles> &colorStyles) const
{
    if (!colorStyles) {
        // Returned by value as the optional form, even when called on a DesignConfigModern.
        return *this;
    }
    return fromJson(overlaid(colorStyles->toJson()));
}

// Only the full form's own copy is changed: "process" becomes 0x5F4E11 here, while light() still
// returns 0xD8B845.
DesignConfigModern::DesignConfigModern()
    : DesignConfigModernOptional(DesignConfigModernOptional::light())
{
    // The light palette with a darker "process" colour.
    setColor(u"process", rgb(0x5F4E11));
}

DesignConfigModern DesignConfigModern::fromOptional(const DesignConfigModernOptional &optional, const DesignConfigModern &defaults)
{
    DesignConfigModern full;
    // Passing light() as `optional` keeps its "process" of 0xD8B845. The darker 0x5F4E11 is used
    // only when the key is absent and the defaults are the standard ones.
    full.fillFrom(optional, defaults);
    return full;
}
