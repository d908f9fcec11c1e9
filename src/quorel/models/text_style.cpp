/*
 * Turns the optional values of a text style into what Qt draws with: a QFont, a line height in
 * pixels and the paddings that go with it. The axis readers supply weight and stretch, toFont
 * joins them with the family list, and the insets measure the font toFont returns, so a change
 * there also shifts text vertically. The "with" methods change a copy and leave the original as it
 * was.
 */
#include "quorel/models/text_style.h"

#include <QFontDatabase>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

std::optional<double> TextStyle::variation(const QString &axis) const
{
    for (const FontVariation &entry : fontVariations) {
        if (entry.axis == axis) {
            return entry.value;
        }
    }
    return std::nullopt;
}

std::optional<int> TextStyle::weight() const
{
    const auto value = variation(QStringLiteral("wght"));
    // NaN and infinity have no usable rounded value, so they count as not set.
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    // 650.4 gives 650, 0 gives 1 and 1200 gives 1000.
    return std::clamp(int(std::lround(*value)), 1, 1000);
}

std::optional<int> TextStyle::stretch() const
{
    const auto value = variation(QStringLiteral("wdth"));
    if (!value || !std::isfinite(*value)) {
        return std::nullopt;
    }
    return std::clamp(int(std::lround(*value)), 1, 4000);
}

QStringList TextStyle::families() const
{
    QStringList result;
    if (!fontFamily.isEmpty()) {
        result.append(fontFamily);
    }
    for (const QString &family : fontFamilyFallback) {
        if (!result.contains(family)) {
            result.append(family);
        }
    }
    return result;
}

double TextStyle::lineHeightPixels() const
{
    if (!fontSize || !height) {
        return 0;
    }
    return *fontSize * *height;
}

namespace {

// The share of the font's natural height (ascent + descent) that a line of `lineHeight` pixels
// takes away; negative when the line is higher than the font.
double insetShare(const QFontMetricsF &metrics, double lineHeight)
{
    // With ascent 16 and descent 4 a line of 15 gives (20 - 15) / 20 = 0.25, so the insets are -4
    // and -1 and together take away the 5 surplus pixels. A line of 24 gives -0.2 and insets of
    // 3.2 and 0.8. A missing line height arrives as 0 and yields no inset.
    const double natural = metrics.ascent() + metrics.descent();
    if (lineHeight <= 0 || !std::isfinite(lineHeight) || natural <= 0) {
        return 0;
    }
    return (natural - lineHeight) / natural;
}

} // namespace

double TextStyle::topInset() const
{
    const QFontMetricsF metrics(toFont());
    return -metrics.ascent() * insetShare(metrics, lineHeightPixels());
}

double TextStyle::bottomInset() const
{
    const QFontMetricsF metrics(toFont());
    return -metrics.descent() * insetShare(metrics, lineHeightPixels());
}

TextStyle TextStyle::withColor(const QColor &value) const
{
    TextStyle copy = *this;
    copy.color = value;
    return copy;
}

TextStyle TextStyle::withFontSize(double value) const
{
    TextStyle copy = *this;
    copy.fontSize = value;
    return copy;
}

TextStyle TextStyle::withVariation(const QString &axis, double value) const
{
    TextStyle copy = *this;
    // Replaces the first entry of the axis, the one variation() reads; an axis not found is
    // appended.
    for (FontVariation &entry : copy.fontVariations) {
        if (entry.axis == axis) {
            entry.value = value;
            return copy;
        }
    }
    copy.fontVariations.append(FontVariation{axis, value});
    return copy;
}

TextStyle TextStyle::withLineHeight(double multiple) const
{
    TextStyle copy = *this;
    copy.height = multiple;
    return copy;
}

TextStyle TextStyle::withDecoration(Decoration value) const
{
    TextStyle copy = *this;
    copy.decoration = value;
    return copy;
}

QFont TextStyle::toFont() const
{
    QFont font;
    QStringList names = families();
    // The condensed name goes in front, so the normal family stays as the next fallback. The
    // stretch itself is not set on the font.
    if (const auto s = stretch(); s && *s < 100 && !names.isEmpty()) {
        const QString condensed = names.first() + QStringLiteral(" Condensed");
        if (QFontDatabase::hasFamily(condensed)) {
            names.prepend(condensed);
        }
    }
    if (!names.isEmpty()) {
        font.setFamilies(names);
    }
    if (fontSize && std::isfinite(*fontSize) && *fontSize > 0) {
        // A size such as 0.3 rounds to 0, which Qt refuses as a pixel size, hence the minimum of
        // 1.
        font.setPixelSize(std::max(1, int(std::lround(*fontSize))));
    }
    if (const auto w = weight()) {
        font.setWeight(QFont::Weight(*w));
    }
    if (letterSpacing && std::isfinite(*letterSpacing)) {
        font.setLetterSpacing(QFont::AbsoluteSpacing, *letterSpacing);
    }
    font.setUnderline(decoration == Decoration::Underline);
    font.setStrikeOut(decoration == Decoration::LineThrough);
    font.setOverline(decoration == Decoration::Overline);
    return font;
}
