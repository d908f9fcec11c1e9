#pragma once

#include "app/libs/quorel_core/models/design_preset.h"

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

    TextStyle styleSmall12() const { return textStyleAt(0).value_or(TextStyle()); } // "small"
    TextStyle styleSmall14() const { return textStyleAt(1).value_or(TextStyle()); } // "small_2"
    TextStyle styleMedium20() const { return textStyleAt(2).value_or(TextStyle()); } // "medium"
    TextStyle styleName42() const { return textStyleAt(3).value_or(TextStyle()); } // "name"
    TextStyle styleBasic60() const { return textStyleAt(4).value_or(TextStyle()); } // "basic"
    TextStyle styleBig100() const { return textStyleAt(5).value_or(TextStyle()); } // "big"

    QColor colorBasicF0F0F0() const { return colorAt(0).value_or(QColor()); } // "basic_1"
    QColor colorBasicD0D0D0() const { return colorAt(1).value_or(QColor()); } // "basic_2"
    QColor colorBasic202020() const { return colorAt(2).value_or(QColor()); } // "basic_3"
    QColor colorPlain000000() const { return colorAt(3).value_or(QColor()); } // "plain_1"
    QColor colorGeneralFF6060() const { return colorAt(4).value_or(QColor()); } // "general"
    QColor colorSecondaryFFDC60() const { return colorAt(5).value_or(QColor()); } // "secondary"
    QColor colorTertiaryFFEEB1() const { return colorAt(6).value_or(QColor()); } // "tertiary"
    QColor colorDark583030() const { return colorAt(7).value_or(QColor()); } // "dark_1"
    QColor colorGreen00740C() const { return colorAt(8).value_or(QColor()); } // "green"
    QColor colorError7F0000() const { return colorAt(9).value_or(QColor()); } // "error"
    QColor colorSuccess027F00() const { return colorAt(10).value_or(QColor()); } // "success"
    QColor colorProcess() const { return colorAt(11).value_or(QColor()); } // "process"
    QColor colorHint() const { return colorAt(12).value_or(QColor()); } // "hint"
};
