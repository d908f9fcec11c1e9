#pragma once

#include "quorel/models/design_preset.h"

// The modern preset in its optional form: every key optional.
class DesignConfigModernOptional : public DesignPresetOptional {
public:
    DesignConfigModernOptional();

    static const DesignPresetSchema &presetSchema();
    static DesignConfigModernOptional fromJson(const Json &json);

    // The whole light and dark palettes with the preset's text styles.
    static DesignConfigModernOptional light();
    static DesignConfigModernOptional dark();

    // Absent: this object. Otherwise this object's JSON with the argument's present entries laid
    // over it, read back (keys the preset does not have are dropped).
    DesignConfigModernOptional copyWithFontStyle(const std::optional<FontStyles> &fontStyles) const;
    DesignConfigModernOptional copyWithColorStyle(const std::optional<ColorStyles> &colorStyles) const;

    QString className() const override { return QStringLiteral("DesignConfigModernOptional"); }

protected:
    static void fillTextStyles(DesignConfigModernOptional &preset);
};

// The modern preset in its full form: every value present. The field names record the value or
// size a key was designed with; the JSON keys read the same values, so a full object stands wherever
// an optional one is expected.
class DesignConfigModern : public DesignConfigModernOptional {
public:
    // The built-in defaults.
    DesignConfigModern();

    // Each value from `optional`, else from `defaults`.
    static DesignConfigModern fromOptional(const DesignConfigModernOptional &optional,
                                           const DesignConfigModern &defaults = DesignConfigModern());

    QString className() const override { return QStringLiteral("DesignConfigModern"); }

    // A value by its key; a key the preset does not have does not compile.
    using DesignConfigModernOptional::color;
    using DesignConfigModernOptional::textStyle;
    QColor color(ModernColorKey key) const { return colorAt(key.index()).value_or(QColor()); }
    TextStyle textStyle(ModernTextStyleKey key) const { return textStyleAt(key.index()).value_or(TextStyle()); }

    // The values by the names of their fields.

    TextStyle styleSmall12() const { return textStyle(DesignTextStyle::small); }
    TextStyle styleSmall14() const { return textStyle(DesignTextStyle::small_2); }
    TextStyle styleMedium20() const { return textStyle(DesignTextStyle::medium); }
    TextStyle styleName42() const { return textStyle(DesignTextStyle::name); }
    TextStyle styleBasic60() const { return textStyle(DesignTextStyle::basic); }
    TextStyle styleBig100() const { return textStyle(DesignTextStyle::big); }

    QColor colorBasicF0F0F0() const { return color(DesignColor::basic_1); }
    QColor colorBasicD0D0D0() const { return color(DesignColor::basic_2); }
    QColor colorBasic202020() const { return color(DesignColor::basic_3); }
    QColor colorPlain000000() const { return color(DesignColor::plain_1); }
    QColor colorGeneralFF6060() const { return color(DesignColor::general); }
    QColor colorSecondaryFFDC60() const { return color(DesignColor::secondary); }
    QColor colorTertiaryFFEEB1() const { return color(DesignColor::tertiary); }
    QColor colorDark583030() const { return color(DesignColor::dark_1); }
    QColor colorGreen00740C() const { return color(DesignColor::green); }
    QColor colorError7F0000() const { return color(DesignColor::error); }
    QColor colorSuccess027F00() const { return color(DesignColor::success); }
    QColor colorProcess() const { return color(DesignColor::process); }
    QColor colorHint() const { return color(DesignColor::hint); }
};
