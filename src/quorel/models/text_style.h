#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

// One variable-font axis setting, for example "wght" 600.
struct FontVariation {
    QString axis;
    double value = 0;

    bool operator==(const FontVariation &other) const = default;
};

// The look of a run of text as the design describes it: family with fallbacks, size, variable-font
// axes, line height, letter spacing and, when a view adds them, a colour and a decoration. What a
// style does not set is absent; views and `toFont` fall back to the platform's defaults.
//
// Qt 6.4 has no variable-font axis API: the axis "wght" is the font weight (same 1..1000 scale)
// and "wdth" the font stretch in per cent.
class TextStyle {
    Q_GADGET
    Q_PROPERTY(QString fontFamily MEMBER fontFamily)
    Q_PROPERTY(QStringList families READ families)
    Q_PROPERTY(bool hasFontSize READ hasFontSize)
    // Font size in logical pixels; 0 when the style has none.
    Q_PROPERTY(double fontSize READ fontSizeOrZero)
    // Font weight on Qt's 1..1000 scale ("wght"); 400 when the style has none.
    Q_PROPERTY(int weight READ weightOrNormal)
    // Font stretch in per cent ("wdth"); 100 when the style has none.
    Q_PROPERTY(int stretch READ stretchOrNormal)
    // Line height as a multiple of the font size; 0 when the style has none.
    Q_PROPERTY(double lineHeight READ lineHeightOrZero)
    // Line height in logical pixels (size × multiple); 0 when either is missing. For
    // Text.lineHeightMode FixedHeight.
    Q_PROPERTY(double lineHeightPixels READ lineHeightPixels)
    // Paddings that fit the glyphs into lines of lineHeightPixels as the design tool does: the
    // font's ascent and descent shrink (or grow) in proportion, so a text of n lines is n line
    // heights high. Qt's FixedHeight alone gives the last line its natural height and draws every
    // line from the natural ascent. Negative when a line is lower than the font; 0 without a line
    // height.
    Q_PROPERTY(double topInset READ topInset)
    Q_PROPERTY(double bottomInset READ bottomInset)
    // Extra space between letters in logical pixels; 0 when the style has none.
    Q_PROPERTY(double letterSpacing READ letterSpacingOrZero)
    // Invalid when the style carries no colour.
    Q_PROPERTY(QColor color READ colorOrInvalid)
    Q_PROPERTY(Decoration decoration MEMBER decoration)
    Q_PROPERTY(QFont font READ toFont)

public:
    enum class Decoration { None, Underline, LineThrough, Overline };
    Q_ENUM(Decoration)

    QString fontFamily;
    QStringList fontFamilyFallback;
    std::optional<double> fontSize;
    // Logical pixels.
    std::optional<double> letterSpacing;
    // Multiple of the font size.
    std::optional<double> height;
    QList<FontVariation> fontVariations;
    std::optional<QColor> color;
    Decoration decoration = Decoration::None;

    // The value of a variation axis, when the style sets it.
    std::optional<double> variation(const QString &axis) const;
    // "wght" as a Qt font weight (1..1000) and "wdth" as a stretch (1..4000), when set.
    std::optional<int> weight() const;
    std::optional<int> stretch() const;

    QStringList families() const;
    bool hasFontSize() const { return fontSize.has_value(); }
    double fontSizeOrZero() const { return fontSize.value_or(0); }
    int weightOrNormal() const { return weight().value_or(400); }
    int stretchOrNormal() const { return stretch().value_or(100); }
    double lineHeightOrZero() const { return height.value_or(0); }
    double lineHeightPixels() const;
    // Need a GUI application (font metrics).
    double topInset() const;
    double bottomInset() const;
    double letterSpacingOrZero() const { return letterSpacing.value_or(0); }
    QColor colorOrInvalid() const { return color.value_or(QColor()); }

    // Copies with one value replaced.
    TextStyle withColor(const QColor &value) const;
    TextStyle withFontSize(double value) const;
    TextStyle withDecoration(Decoration value) const;
    // The variation axis set to `value` (replacing its earlier value): "wght" 600 for a bolder
    // copy, "wdth" 80 for a narrower one.
    TextStyle withVariation(const QString &axis, double value) const;
    TextStyle withLineHeight(double multiple) const;

    // A QFont with the family and its fallbacks, the pixel size (rounded), weight and absolute
    // letter spacing of the style. A width below 100 takes the family's real condensed face
    // ("<family> Condensed") where one is installed, else the normal width: Qt would otherwise
    // squeeze the glyphs by itself, and only where no face matches.
    QFont toFont() const;

    bool operator==(const TextStyle &other) const = default;
};

Q_DECLARE_METATYPE(TextStyle)
