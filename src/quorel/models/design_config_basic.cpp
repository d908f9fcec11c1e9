/*
 * Supplies the built-in colours and text styles of the basic preset and reads such a preset from
 * JSON. The constructor gives the base class a schema made from the preset's name and key tables,
 * so an object has its keys before any value is read or set. Both palettes take their text styles
 * from one shared helper and then add their own colours. The full form starts from the light
 * palette, and fromOptional() uses such an object to complete a partial preset.
 */
#include "quorel/models/design_config_basic.h"

const DesignPresetSchema &DesignConfigBasicOptional::presetSchema()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. BasicColorKey and BasicTextStyleKey take their index from these same two tables.
    static const DesignPresetSchema schema =
        DesignPresetSchema::of("basic", DesignKeys::kBasicTextStyles, DesignKeys::kBasicColors);
    return schema;
}

DesignConfigBasicOptional::DesignConfigBasicOptional() : DesignPresetOptional(presetSchema()) {}

DesignConfigBasicOptional DesignConfigBasicOptional::fromJson(const Json &json)
{
    DesignConfigBasicOptional preset;
    preset.readJson(json);
    return preset;
}

// The text styles are the same in the built-in defaults and in both palettes.
void DesignConfigBasicOptional::fillTextStyles(DesignConfigBasicOptional &preset)
{
    // The fourth argument times the size gives a whole number: 5/4 of 12 is 15, 17/14 of 14 is 17.
    // The operands are written as doubles because 5 / 4 in integers would be 1.
    preset.setTextStyle(u"small", style("Pragmatica", 12, 4.0, 5.0 / 4.0, 450.0, 90.0));
    preset.setTextStyle(u"small_2", style("Pragmatica", 14, 12.0 / 7.0, 17.0 / 14.0, 600.0, 80.0));
    preset.setTextStyle(u"g_small_2", style("Pragmatica", 16, 2.0, 9.0 / 8.0, 600.0, 80.0));
    preset.setTextStyle(u"medium", style("Pragmatica", 20, 2.0, 1.0, 600.0, 80.0));
    preset.setTextStyle(u"name", style("Pragmatica", 40, -1.0, 7.0 / 8.0, 700.0, 50.0));
    preset.setTextStyle(u"basic", style("Pragmatica", 60, -1.0, 5.0 / 6.0, 700.0, 50.0));
    preset.setTextStyle(u"big", style("Pragmatica", 100, -2.0, 4.0 / 5.0, 700.0, 50.0));
}

DesignConfigBasicOptional DesignConfigBasicOptional::light()
{
    DesignConfigBasicOptional preset;
    fillTextStyles(preset);
    // Each key of kBasicColors gets a value here. The full form copies this palette, and a key
    // without a value would read there as an invalid QColor.
    preset.setColor(u"plain_1", rgb(0xFEFEFE));
    preset.setColor(u"plain_2", rgb(0x000000));
    preset.setColor(u"basic_1", rgb(0xF8F8F8));
    preset.setColor(u"basic_2", rgb(0xD8D8D8));
    preset.setColor(u"basic_3", rgb(0x101010));
    preset.setColor(u"dark_1", rgb(0x606060));
    preset.setColor(u"superdark", rgb(0x383838));
    preset.setColor(u"light", rgb(0x202020));
    preset.setColor(u"general", rgb(0xFF1E1E));
    preset.setColor(u"general_v2", rgb(0x008D42));
    preset.setColor(u"secondary", rgb(0xFEC001));
    preset.setColor(u"secondary_v2", rgb(0xFE9901));
    preset.setColor(u"green", rgb(0x43AF00));
    preset.setColor(u"error", rgb(0xFF1E1E));
    preset.setColor(u"success", rgb(0x42AF00));
    preset.setColor(u"hint", rgb(0xFFF1DC));
    preset.setColor(u"process", rgb(0xFEC001));
    return preset;
}

DesignConfigBasicOptional DesignConfigBasicOptional::dark()
{
    DesignConfigBasicOptional preset;
    fillTextStyles(preset);
    // Several keys, such as dark_1, superdark and error, have the same value as in light(). The
    // two lists are separate, so changing such a colour for both themes means editing both.
    preset.setColor(u"plain_1", rgb(0x000000));
    preset.setColor(u"plain_2", rgb(0xFFFFFF));
    preset.setColor(u"basic_1", rgb(0x202020));
    preset.setColor(u"basic_2", rgb(0x646464));
    preset.setColor(u"basic_3", rgb(0xF8F8F8));
    preset.setColor(u"dark_1", rgb(0x606060));
    preset.setColor(u"superdark", rgb(0x383838));
    preset.setColor(u"light", rgb(0xD8D8D8));
    preset.setColor(u"general", rgb(0xFF4040));
    preset.setColor(u"general_v2", rgb(0x008D42));
    preset.setColor(u"secondary", rgb(0xD4A000));
    preset.setColor(u"secondary_v2", rgb(0xFE9901));
    preset.setColor(u"green", rgb(0x43AF00));
    preset.setColor(u"error", rgb(0xFF1E1E));
    preset.setColor(u"success", rgb(0x43AF00));
    preset.setColor(u"hint", rgb(0x505050));
    preset.setColor(u"process", rgb(0xFEC001));
    return preset;
}

DesignConfigBasicOptional DesignConfigBasicOptional::copyWithFontStyle(const std::optional<FontStyles> &fontStyles) const
{
    if (!fontStyles) {
        // On a DesignConfigBasic this copies only the optional part, so the result is not the full
        // form.
        return *this;
    }
    return fromJson(overlaid(fontStyles->toJson()));
}

DesignConfigBasicOptional DesignConfigBasicOptional::copyWithColorStyle(const std::optional<ColorStyles> &colorStyles) const
{
    if (!colorStyles) {
        return *this;
    }
    // The basic preset has no "tertiary", for example, so an entry for it does not survive the
    // reading back.
    return fromJson(overlaid(colorStyles->toJson()));
}

DesignConfigBasic::DesignConfigBasic()
    : DesignConfigBasicOptional(DesignConfigBasicOptional::light())
{
    // The light palette with a page of pure white.
    setColor(u"plain_1", rgb(0xFFFFFF));
    // light() does not assign the languages, so the full form does it here.
    languages = PresetLanguageStyles();
}

DesignConfigBasic DesignConfigBasic::fromOptional(const DesignConfigBasicOptional &optional, const DesignConfigBasic &defaults)
{
    DesignConfigBasic full;
    // A present value wins over the default: given light(), plain_1 stays 0xFEFEFE, while a preset
    // without plain_1 gets 0xFFFFFF from the standard defaults.
    full.fillFrom(optional, defaults);
    return full;
}
