#pragma once

#include "quorel/models/design_preset.h"

// The classic preset in its optional form: every key optional.
class DesignConfigClassicOptional : public DesignPresetOptional {
public:
    DesignConfigClassicOptional();

    static const DesignPresetSchema &presetSchema();
    static DesignConfigClassicOptional fromJson(const Json &json);

    // The whole light and dark palettes with the preset's text styles.
    static DesignConfigClassicOptional light();
    static DesignConfigClassicOptional dark();

    // Absent: this object. Otherwise this object's JSON with the argument's present entries laid
    // over it, read back (keys the preset does not have are dropped).
    DesignConfigClassicOptional copyWithFontStyle(const std::optional<FontStyles> &fontStyles) const;
    DesignConfigClassicOptional copyWithColorStyle(const std::optional<ColorStyles> &colorStyles) const;

    QString className() const override { return QStringLiteral("DesignConfigClassicOptional"); }

protected:
    static void fillTextStyles(DesignConfigClassicOptional &preset);
};

// The classic preset in its full form: every value present. The field names record the value or
// size a key was designed with; the JSON keys read the same values, so a full object stands wherever
// an optional one is expected.
class DesignConfigClassic : public DesignConfigClassicOptional {
public:
    // The built-in defaults.
    DesignConfigClassic();

    // Each value from `optional`, else from `defaults`.
    static DesignConfigClassic fromOptional(const DesignConfigClassicOptional &optional,
                                           const DesignConfigClassic &defaults = DesignConfigClassic());

    QString className() const override { return QStringLiteral("DesignConfigClassic"); }

    // A value by its key; a key the preset does not have does not compile.
    using DesignConfigClassicOptional::color;
    using DesignConfigClassicOptional::textStyle;
    QColor color(ClassicColorKey key) const { return colorAt(key.index()).value_or(QColor()); }
    TextStyle textStyle(ClassicTextStyleKey key) const { return textStyleAt(key.index()).value_or(TextStyle()); }

    // The values by the names of their fields.

    TextStyle styleSmall12() const { return textStyle(DesignTextStyle::small); }
    TextStyle styleSmall14() const { return textStyle(DesignTextStyle::small_2); }
    TextStyle styleMedium20() const { return textStyle(DesignTextStyle::medium); }
    TextStyle styleName50() const { return textStyle(DesignTextStyle::name); }
    TextStyle styleBasic60() const { return textStyle(DesignTextStyle::basic); }
    TextStyle styleBig110() const { return textStyle(DesignTextStyle::big); }
    TextStyle styleTitle70() const { return textStyle(DesignTextStyle::title); }

    QColor colorBasicF8F8F8() const { return color(DesignColor::basic_1); }
    QColor colorBasicD8D8D8() const { return color(DesignColor::basic_2); }
    QColor colorBasic080808() const { return color(DesignColor::basic_3); }
    QColor colorDark808080() const { return color(DesignColor::dark_1); }
    QColor colorDark686868() const { return color(DesignColor::dark_2); }
    QColor colorSuperDark303030() const { return color(DesignColor::superdark); }
    QColor colorPlain000000() const { return color(DesignColor::plain_1); }
    QColor colorGeneralD1B155() const { return color(DesignColor::general); }
    QColor colorSecondary625225() const { return color(DesignColor::secondary); }
    QColor colorTertiaryF4B500() const { return color(DesignColor::tertiary); }
    QColor colorHintFFF1DC() const { return color(DesignColor::hint); }
    QColor colorErrorD15555() const { return color(DesignColor::error); }
    QColor colorSuccess51CF5E() const { return color(DesignColor::success); }
    QColor colorProcess() const { return color(DesignColor::process); }
};
