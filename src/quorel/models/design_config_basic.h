#pragma once

#include "quorel/models/design_preset.h"

// The basic preset in its optional form: every key optional.
class DesignConfigBasicOptional : public DesignPresetOptional {
public:
    DesignConfigBasicOptional();

    static const DesignPresetSchema &presetSchema();
    static DesignConfigBasicOptional fromJson(const Json &json);

    // The whole light and dark palettes with the preset's text styles.
    static DesignConfigBasicOptional light();
    static DesignConfigBasicOptional dark();

    // Absent: this object. Otherwise this object's JSON with the argument's present entries laid
    // over it, read back (keys the preset does not have are dropped).
    DesignConfigBasicOptional copyWithFontStyle(const std::optional<FontStyles> &fontStyles) const;
    DesignConfigBasicOptional copyWithColorStyle(const std::optional<ColorStyles> &colorStyles) const;

    QString className() const override { return QStringLiteral("DesignConfigBasicOptional"); }

protected:
    static void fillTextStyles(DesignConfigBasicOptional &preset);
};

// The basic preset in its full form: every value present. The field names record the value or
// size a key was designed with; the JSON keys read the same values, so a full object stands wherever
// an optional one is expected.
class DesignConfigBasic : public DesignConfigBasicOptional {
public:
    // The built-in defaults.
    DesignConfigBasic();

    // Each value from `optional`, else from `defaults`.
    static DesignConfigBasic fromOptional(const DesignConfigBasicOptional &optional,
                                           const DesignConfigBasic &defaults = DesignConfigBasic());

    QString className() const override { return QStringLiteral("DesignConfigBasic"); }

    // A value by its key; a key the preset does not have does not compile.
    using DesignConfigBasicOptional::color;
    using DesignConfigBasicOptional::textStyle;
    QColor color(BasicColorKey key) const { return colorAt(key.index()).value_or(QColor()); }
    TextStyle textStyle(BasicTextStyleKey key) const { return textStyleAt(key.index()).value_or(TextStyle()); }

    // The values by the names of their fields.

    TextStyle styleSmall12() const { return textStyle(DesignTextStyle::small); }
    TextStyle styleSmall14() const { return textStyle(DesignTextStyle::small_2); }
    TextStyle styleGSmall2() const { return textStyle(DesignTextStyle::g_small_2); }
    TextStyle styleMedium20() const { return textStyle(DesignTextStyle::medium); }
    TextStyle styleName40() const { return textStyle(DesignTextStyle::name); }
    TextStyle styleBasic60() const { return textStyle(DesignTextStyle::basic); }
    TextStyle styleBig100() const { return textStyle(DesignTextStyle::big); }

    QColor colorPlainFFFFFF() const { return color(DesignColor::plain_1); }
    QColor colorPlain000000() const { return color(DesignColor::plain_2); }
    QColor colorBasicF8F8F8() const { return color(DesignColor::basic_1); }
    QColor colorBasicD8D8D8() const { return color(DesignColor::basic_2); }
    QColor color101010() const { return color(DesignColor::basic_3); }
    QColor colorDark606060() const { return color(DesignColor::dark_1); }
    QColor colorSuperDark383838() const { return color(DesignColor::superdark); }
    QColor colorLight202020() const { return color(DesignColor::light); }
    QColor colorGeneralFF1E1E() const { return color(DesignColor::general); }
    QColor colorGeneral008D42() const { return color(DesignColor::general_v2); }
    QColor colorSecondaryFEC001() const { return color(DesignColor::secondary); }
    QColor colorSecondaryFE9901() const { return color(DesignColor::secondary_v2); }
    QColor colorGreen43AF00() const { return color(DesignColor::green); }
    QColor colorErrorFF1E1E() const { return color(DesignColor::error); }
    QColor colorSuccess42AF00() const { return color(DesignColor::success); }
    QColor colorHint() const { return color(DesignColor::hint); }
    QColor colorProcess() const { return color(DesignColor::process); }
};
