#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

// The design's vocabulary: every colour key and text-style key of the three presets, as typed
// names for C++ callers. The stored keys (build configuration, "colors" and "textStyles" for
// QML) are the names exactly as written here ("plain_1", "g_small_2"); each preset picks its
// keys from these lists in its own order (kBasicColors ... below), which is also the order its
// JSON is written in.
//
// A caller names a key with a key type that is checked when the program is compiled:
//   ColorKey / TextStyleKey               a key every preset has (the active preset's value);
//   BasicColorKey, ClassicColorKey, ...   a key of that one preset (colorSwitch, textStyleSwitch).
// A key a preset does not have does not compile ("... is not a constant expression" at the call).
//
// Adding a key: a line in GS_DESIGN_COLOR_KEYS or GS_DESIGN_TEXT_STYLE_KEYS, and a line in each
// preset table that has it (with its full form's field), its value in the preset's constructor
// defaults and in both palettes (design_config_<preset>.cpp); test_design_keys then checks it in
// every preset and theme.

#define GS_DESIGN_COLOR_KEYS(X)                                                                                        \
    X(plain_1)                                                                                                         \
    X(plain_2)                                                                                                         \
    X(basic_1)                                                                                                         \
    X(basic_2)                                                                                                         \
    X(basic_3)                                                                                                         \
    X(dark_1)                                                                                                          \
    X(dark_2)                                                                                                          \
    X(superdark)                                                                                                       \
    X(light)                                                                                                           \
    X(general)                                                                                                         \
    X(general_v2)                                                                                                      \
    X(secondary)                                                                                                       \
    X(secondary_v2)                                                                                                    \
    X(tertiary)                                                                                                        \
    X(green)                                                                                                           \
    X(error)                                                                                                           \
    X(success)                                                                                                         \
    X(hint)                                                                                                            \
    X(process)

#define GS_DESIGN_TEXT_STYLE_KEYS(X)                                                                                   \
    X(small)                                                                                                           \
    X(small_2)                                                                                                         \
    X(g_small_2)                                                                                                       \
    X(medium)                                                                                                          \
    X(name)                                                                                                            \
    X(basic)                                                                                                           \
    X(big)                                                                                                             \
    X(title)

#define GS_DESIGN_KEY_ENUMERATOR(key) key,
#define GS_DESIGN_KEY_NAME(key) std::string_view(#key),

// Every colour key of any preset.
enum class DesignColor { GS_DESIGN_COLOR_KEYS(GS_DESIGN_KEY_ENUMERATOR) };
// Every text-style key of any preset.
enum class DesignTextStyle { GS_DESIGN_TEXT_STYLE_KEYS(GS_DESIGN_KEY_ENUMERATOR) };

enum class DesignPreset { basic, classic, modern };

namespace DesignKeys {

inline constexpr std::array kColorNames{GS_DESIGN_COLOR_KEYS(GS_DESIGN_KEY_NAME)};
inline constexpr std::array kTextStyleNames{GS_DESIGN_TEXT_STYLE_KEYS(GS_DESIGN_KEY_NAME)};
inline constexpr std::array kPresets{DesignPreset::basic, DesignPreset::classic, DesignPreset::modern};

// The stored key ("plain_1").
constexpr std::string_view name(DesignColor key)
{
    return kColorNames[std::size_t(key)];
}
constexpr std::string_view name(DesignTextStyle key)
{
    return kTextStyleNames[std::size_t(key)];
}

// Every key of a list, in its order.
constexpr std::array<DesignColor, kColorNames.size()> allColors()
{
    std::array<DesignColor, kColorNames.size()> keys{};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        keys[i] = DesignColor(i);
    }
    return keys;
}
constexpr std::array<DesignTextStyle, kTextStyleNames.size()> allTextStyles()
{
    std::array<DesignTextStyle, kTextStyleNames.size()> keys{};
    for (std::size_t i = 0; i < keys.size(); ++i) {
        keys[i] = DesignTextStyle(i);
    }
    return keys;
}

// One key of a preset with the name of its full form's field.
template <class Key>
struct Field {
    Key key;
    const char *fieldName;
};

// The keys of each preset, in the order of its JSON and of its values.
inline constexpr Field<DesignTextStyle> kBasicTextStyles[] = {
    {DesignTextStyle::small, "styleSmall12"},   {DesignTextStyle::small_2, "styleSmall14"},
    {DesignTextStyle::g_small_2, "styleGSmall2"}, {DesignTextStyle::medium, "styleMedium20"},
    {DesignTextStyle::name, "styleName40"},     {DesignTextStyle::basic, "styleBasic60"},
    {DesignTextStyle::big, "styleBig100"},
};
inline constexpr Field<DesignColor> kBasicColors[] = {
    {DesignColor::plain_1, "colorPlainFFFFFF"},     {DesignColor::plain_2, "colorPlain000000"},
    {DesignColor::basic_1, "colorBasicF8F8F8"},     {DesignColor::basic_2, "colorBasicD8D8D8"},
    {DesignColor::basic_3, "color101010"},          {DesignColor::dark_1, "colorDark606060"},
    {DesignColor::superdark, "colorSuperDark383838"}, {DesignColor::light, "colorLight202020"},
    {DesignColor::general, "colorGeneralFF1E1E"},   {DesignColor::general_v2, "colorGeneral008D42"},
    {DesignColor::secondary, "colorSecondaryFEC001"}, {DesignColor::secondary_v2, "colorSecondaryFE9901"},
    {DesignColor::green, "colorGreen43AF00"},       {DesignColor::error, "colorErrorFF1E1E"},
    {DesignColor::success, "colorSuccess42AF00"},   {DesignColor::hint, "colorHint"},
    {DesignColor::process, "colorProcess"},
};
inline constexpr Field<DesignTextStyle> kClassicTextStyles[] = {
    {DesignTextStyle::small, "styleSmall12"}, {DesignTextStyle::small_2, "styleSmall14"},
    {DesignTextStyle::medium, "styleMedium20"}, {DesignTextStyle::name, "styleName50"},
    {DesignTextStyle::basic, "styleBasic60"}, {DesignTextStyle::big, "styleBig110"},
    {DesignTextStyle::title, "styleTitle70"},
};
inline constexpr Field<DesignColor> kClassicColors[] = {
    {DesignColor::basic_1, "colorBasicF8F8F8"},     {DesignColor::basic_2, "colorBasicD8D8D8"},
    {DesignColor::basic_3, "colorBasic080808"},     {DesignColor::dark_1, "colorDark808080"},
    {DesignColor::dark_2, "colorDark686868"},       {DesignColor::superdark, "colorSuperDark303030"},
    {DesignColor::plain_1, "colorPlain000000"},     {DesignColor::general, "colorGeneralD1B155"},
    {DesignColor::secondary, "colorSecondary625225"}, {DesignColor::tertiary, "colorTertiaryF4B500"},
    {DesignColor::hint, "colorHintFFF1DC"},         {DesignColor::error, "colorErrorD15555"},
    {DesignColor::success, "colorSuccess51CF5E"},   {DesignColor::process, "colorProcess"},
};
inline constexpr Field<DesignTextStyle> kModernTextStyles[] = {
    {DesignTextStyle::small, "styleSmall12"}, {DesignTextStyle::small_2, "styleSmall14"},
    {DesignTextStyle::medium, "styleMedium20"}, {DesignTextStyle::name, "styleName42"},
    {DesignTextStyle::basic, "styleBasic60"}, {DesignTextStyle::big, "styleBig100"},
};
inline constexpr Field<DesignColor> kModernColors[] = {
    {DesignColor::basic_1, "colorBasicF0F0F0"},     {DesignColor::basic_2, "colorBasicD0D0D0"},
    {DesignColor::basic_3, "colorBasic202020"},     {DesignColor::plain_1, "colorPlain000000"},
    {DesignColor::general, "colorGeneralFF6060"},   {DesignColor::secondary, "colorSecondaryFFDC60"},
    {DesignColor::tertiary, "colorTertiaryFFEEB1"}, {DesignColor::dark_1, "colorDark583030"},
    {DesignColor::green, "colorGreen00740C"},       {DesignColor::error, "colorError7F0000"},
    {DesignColor::success, "colorSuccess027F00"},   {DesignColor::process, "colorProcess"},
    {DesignColor::hint, "colorHint"},
};

constexpr std::span<const Field<DesignColor>> colors(DesignPreset preset)
{
    switch (preset) {
    case DesignPreset::classic:
        return kClassicColors;
    case DesignPreset::modern:
        return kModernColors;
    case DesignPreset::basic:
        break;
    }
    return kBasicColors;
}
constexpr std::span<const Field<DesignTextStyle>> textStyles(DesignPreset preset)
{
    switch (preset) {
    case DesignPreset::classic:
        return kClassicTextStyles;
    case DesignPreset::modern:
        return kModernTextStyles;
    case DesignPreset::basic:
        break;
    }
    return kBasicTextStyles;
}

// Place of a key among its preset's values, -1 when the preset has no such key.
template <class Key>
constexpr int indexIn(std::span<const Field<Key>> fields, Key key)
{
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].key == key) {
            return int(i);
        }
    }
    return -1;
}
constexpr int index(DesignPreset preset, DesignColor key)
{
    return indexIn(colors(preset), key);
}
constexpr int index(DesignPreset preset, DesignTextStyle key)
{
    return indexIn(textStyles(preset), key);
}

// Stops the compilation of a key a preset does not have: a throw is no constant expression.
constexpr int requirePresent(int index)
{
    if (index < 0) {
        throw "the preset has no such design key";
    }
    return index;
}

} // namespace DesignKeys

// A key of the preset P, checked when the program is compiled.
template <class Key, DesignPreset P>
class PresetDesignKey {
public:
    consteval PresetDesignKey(Key key) : m_key(key), m_index(DesignKeys::requirePresent(DesignKeys::index(P, key))) {}

    constexpr Key key() const { return m_key; }
    constexpr std::string_view name() const { return DesignKeys::name(m_key); }
    // Place among the preset's values.
    constexpr int index() const { return m_index; }

private:
    Key m_key;
    int m_index;
};

using BasicColorKey = PresetDesignKey<DesignColor, DesignPreset::basic>;
using ClassicColorKey = PresetDesignKey<DesignColor, DesignPreset::classic>;
using ModernColorKey = PresetDesignKey<DesignColor, DesignPreset::modern>;
using BasicTextStyleKey = PresetDesignKey<DesignTextStyle, DesignPreset::basic>;
using ClassicTextStyleKey = PresetDesignKey<DesignTextStyle, DesignPreset::classic>;
using ModernTextStyleKey = PresetDesignKey<DesignTextStyle, DesignPreset::modern>;

// A key every preset has, checked when the program is compiled; the value comes from the active
// preset.
template <class Key>
class CommonDesignKey {
public:
    consteval CommonDesignKey(Key key)
        : m_key(key),
          m_basic(DesignKeys::requirePresent(DesignKeys::index(DesignPreset::basic, key))),
          m_classic(DesignKeys::requirePresent(DesignKeys::index(DesignPreset::classic, key))),
          m_modern(DesignKeys::requirePresent(DesignKeys::index(DesignPreset::modern, key)))
    {
    }

    constexpr Key key() const { return m_key; }
    constexpr std::string_view name() const { return DesignKeys::name(m_key); }
    constexpr int index(DesignPreset preset) const
    {
        return preset == DesignPreset::classic ? m_classic : preset == DesignPreset::modern ? m_modern : m_basic;
    }

private:
    Key m_key;
    int m_basic;
    int m_classic;
    int m_modern;
};

using ColorKey = CommonDesignKey<DesignColor>;
using TextStyleKey = CommonDesignKey<DesignTextStyle>;
