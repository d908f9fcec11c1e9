#pragma once

#include "app/libs/quorel_core/models/design_preset.h"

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

    TextStyle styleSmall12() const { return textStyleAt(0).value_or(TextStyle()); } // "small"
    TextStyle styleSmall14() const { return textStyleAt(1).value_or(TextStyle()); } // "small_2"
    TextStyle styleMedium20() const { return textStyleAt(2).value_or(TextStyle()); } // "medium"
    TextStyle styleName50() const { return textStyleAt(3).value_or(TextStyle()); } // "name"
    TextStyle styleBasic60() const { return textStyleAt(4).value_or(TextStyle()); } // "basic"
    TextStyle styleBig110() const { return textStyleAt(5).value_or(TextStyle()); } // "big"
    TextStyle styleTitle70() const { return textStyleAt(6).value_or(TextStyle()); } // "title"

    QColor colorBasicF8F8F8() const { return colorAt(0).value_or(QColor()); } // "basic_1"
    QColor colorBasicD8D8D8() const { return colorAt(1).value_or(QColor()); } // "basic_2"
    QColor colorBasic080808() const { return colorAt(2).value_or(QColor()); } // "basic_3"
    QColor colorDark808080() const { return colorAt(3).value_or(QColor()); } // "dark_1"
    QColor colorDark686868() const { return colorAt(4).value_or(QColor()); } // "dark_2"
    QColor colorSuperDark303030() const { return colorAt(5).value_or(QColor()); } // "superdark"
    QColor colorPlain000000() const { return colorAt(6).value_or(QColor()); } // "plain_1"
    QColor colorGeneralD1B155() const { return colorAt(7).value_or(QColor()); } // "general"
    QColor colorSecondary625225() const { return colorAt(8).value_or(QColor()); } // "secondary"
    QColor colorTertiaryF4B500() const { return colorAt(9).value_or(QColor()); } // "tertiary"
    QColor colorHintFFF1DC() const { return colorAt(10).value_or(QColor()); } // "hint"
    QColor colorErrorD15555() const { return colorAt(11).value_or(QColor()); } // "error"
    QColor colorSuccess51CF5E() const { return colorAt(12).value_or(QColor()); } // "success"
    QColor colorProcess() const { return colorAt(13).value_or(QColor()); } // "process"
};
