#pragma once

#include "app/libs/quorel_core/models/design_preset.h"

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

    TextStyle styleSmall12() const { return textStyleAt(0).value_or(TextStyle()); } // "small"
    TextStyle styleSmall14() const { return textStyleAt(1).value_or(TextStyle()); } // "small_2"
    TextStyle styleGSmall2() const { return textStyleAt(2).value_or(TextStyle()); } // "g_small_2"
    TextStyle styleMedium20() const { return textStyleAt(3).value_or(TextStyle()); } // "medium"
    TextStyle styleName40() const { return textStyleAt(4).value_or(TextStyle()); } // "name"
    TextStyle styleBasic60() const { return textStyleAt(5).value_or(TextStyle()); } // "basic"
    TextStyle styleBig100() const { return textStyleAt(6).value_or(TextStyle()); } // "big"

    QColor colorPlainFFFFFF() const { return colorAt(0).value_or(QColor()); } // "plain_1"
    QColor colorPlain000000() const { return colorAt(1).value_or(QColor()); } // "plain_2"
    QColor colorBasicF8F8F8() const { return colorAt(2).value_or(QColor()); } // "basic_1"
    QColor colorBasicD8D8D8() const { return colorAt(3).value_or(QColor()); } // "basic_2"
    QColor color101010() const { return colorAt(4).value_or(QColor()); } // "basic_3"
    QColor colorDark606060() const { return colorAt(5).value_or(QColor()); } // "dark_1"
    QColor colorSuperDark383838() const { return colorAt(6).value_or(QColor()); } // "superdark"
    QColor colorLight202020() const { return colorAt(7).value_or(QColor()); } // "light"
    QColor colorGeneralFF1E1E() const { return colorAt(8).value_or(QColor()); } // "general"
    QColor colorGeneral008D42() const { return colorAt(9).value_or(QColor()); } // "general_v2"
    QColor colorSecondaryFEC001() const { return colorAt(10).value_or(QColor()); } // "secondary"
    QColor colorSecondaryFE9901() const { return colorAt(11).value_or(QColor()); } // "secondary_v2"
    QColor colorGreen43AF00() const { return colorAt(12).value_or(QColor()); } // "green"
    QColor colorErrorFF1E1E() const { return colorAt(13).value_or(QColor()); } // "error"
    QColor colorSuccess42AF00() const { return colorAt(14).value_or(QColor()); } // "success"
    QColor colorHint() const { return colorAt(15).value_or(QColor()); } // "hint"
    QColor colorProcess() const { return colorAt(16).value_or(QColor()); } // "process"
};
