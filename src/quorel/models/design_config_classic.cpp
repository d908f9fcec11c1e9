/*
 * Supplies the built-in colours and text styles of the classic preset and reads such a preset from
 * JSON. A schema made from the classic key tables reaches the base class in the constructor, ahead
 * of any reading or setting of values. The two palettes share their text styles and differ in part
 * of their colours. The full form is built on the dark palette, which therefore also fills the
 * gaps when fromOptional() is called without other defaults.
 */
#include "quorel/models/design_config_classic.h"

const DesignPresetSchema &DesignConfigClassicOptional::presetSchema()
{
    // A function-local static is constructed once, at the first call, so the constructor can ask
    // for it even while other static objects are still being set up.
    static const DesignPresetSchema schema =
        DesignPresetSchema::of("classic", DesignKeys::kClassicTextStyles, DesignKeys::kClassicColors);
    return schema;
}

DesignConfigClassicOptional::DesignConfigClassicOptional() : DesignPresetOptional(presetSchema()) {}

DesignConfigClassicOptional DesignConfigClassicOptional::fromJson(const Json &json)
{
    DesignConfigClassicOptional preset;
    preset.readJson(json);
    return preset;
}

// The text styles are the same in the built-in defaults and in both palettes.
void DesignConfigClassicOptional::fillTextStyles(DesignConfigClassicOptional &preset)
{
    preset.setTextStyle(u"small", style("Pragmatica", 12, 4.0, 5.0 / 4.0, 550.0, 90.0));
    preset.setTextStyle(u"small_2", style("Pragmatica", 14, 3.0, 15.0 / 14.0, 500.0, 90.0));
    preset.setTextStyle(u"medium", style("Pragmatica", 20, 2.0, 1.0, 600.0, 80.0));
    // This style and "big" pass std::nullopt for the last two arguments, which means no value and
    // is not the same as 0. "title" uses the same font but does give both.
    preset.setTextStyle(u"name", style("Helsa Display", 50, -2.0, 1.0, std::nullopt, std::nullopt));
    preset.setTextStyle(u"basic", style("Pragmatica", 50, -1.0, 1.0, 378.0, 65.0));
    preset.setTextStyle(u"big", style("Helsa Display", 110, -2.0, 9.0 / 11.0, std::nullopt, std::nullopt));
    preset.setTextStyle(u"title", style("Helsa Display", 70, -2.0, 6.0 / 7.0, 400.0, 60.0));
}

DesignConfigClassicOptional DesignConfigClassicOptional::light()
{
    DesignConfigClassicOptional preset;
    fillTextStyles(preset);
    // In this preset basic_1 is the dark end and basic_3 the light end of the light palette, the
    // reverse of the basic preset's light(). Values cannot be carried over between presets by key
    // name alone.
    preset.setColor(u"basic_1", rgb(0x080808));
    preset.setColor(u"basic_2", rgb(0x303030));
    preset.setColor(u"basic_3", rgb(0xF8F8F8));
    preset.setColor(u"dark_1", rgb(0x808080));
    preset.setColor(u"dark_2", rgb(0x686868));
    preset.setColor(u"superdark", rgb(0xD8D8D8));
    preset.setColor(u"plain_1", rgb(0xFFFFFF));
    preset.setColor(u"general", rgb(0x977C2C));
    preset.setColor(u"secondary", rgb(0x625225));
    preset.setColor(u"tertiary", rgb(0xF4B500));
    preset.setColor(u"hint", rgb(0xFCFCFC));
    preset.setColor(u"error", rgb(0xD15555));
    preset.setColor(u"success", rgb(0x51CF5E));
    preset.setColor(u"process", rgb(0xCD9800));
    return preset;
}

DesignConfigClassicOptional DesignConfigClassicOptional::dark()
{
    DesignConfigClassicOptional preset;
    fillTextStyles(preset);
    // Against light(), basic_1 and basic_3 trade values, and so do basic_2 and superdark. These
    // values are also the built-in defaults, so an edit here changes what DesignConfigClassic
    // returns.
    preset.setColor(u"basic_1", rgb(0xF8F8F8));
    preset.setColor(u"basic_2", rgb(0xD8D8D8));
    preset.setColor(u"basic_3", rgb(0x080808));
    preset.setColor(u"dark_1", rgb(0x808080));
    preset.setColor(u"dark_2", rgb(0x686868));
    preset.setColor(u"superdark", rgb(0x303030));
    preset.setColor(u"plain_1", rgb(0x000000));
    preset.setColor(u"general", rgb(0xD1B155));
    preset.setColor(u"secondary", rgb(0x625225));
    preset.setColor(u"tertiary", rgb(0xF4B500));
    preset.setColor(u"hint", rgb(0xFFF1DC));
    preset.setColor(u"error", rgb(0xD15555));
    preset.setColor(u"success", rgb(0x51CF5E));
    preset.setColor(u"process", rgb(0xFFDC60));
    return preset;
}

DesignConfigClassicOptional DesignConfigClassicOptional::copyWithFontStyle(const std::optional<FontStyles> &fontStyles) const
{
    if (!fontStyles) {
        return *this;
    }
    // The overlay is done on JSON and read into a new object, so this one keeps its own styles.
    return fromJson(overlaid(fontStyles->toJson()));
}

DesignConfigClassicOptional DesignConfigClassicOptional::copyWithColorStyle(const std::optional<ColorStyles> &colorStyles) const
{
    if (!colorStyles) {
        return *this;
    }
    return fromJson(overlaid(colorStyles->toJson()));
}

// The palette is copied into the base part first, and the body then adds the languages, which
// dark() does not assign.
DesignConfigClassic::DesignConfigClassic()
    : DesignConfigClassicOptional(DesignConfigClassicOptional::dark())
{
    // The dark palette.
    languages = PresetLanguageStyles();
}

DesignConfigClassic DesignConfigClassic::fromOptional(const DesignConfigClassicOptional &optional, const DesignConfigClassic &defaults)
{
    DesignConfigClassic full;
    // With the standard defaults, a preset that has only "general" keeps that colour and gets the
    // dark values for the rest, for example 0xF8F8F8 for basic_1. A partial light preset is thus
    // completed with dark colours unless the caller passes other defaults.
    full.fillFrom(optional, defaults);
    return full;
}
