/*
 * Converts design text styles between JSON and TextStyle. The two forms differ in letter spacing,
 * which is a per cent of the font size in JSON and an absolute length in the style, and in weight
 * and width, which become variable-font axes. Reading multiplies by the size and writing divides
 * by it, so both need a size to carry the spacing over. The nullable pair adds null as "no style"
 * and leaves the rest to the plain pair.
 */
#include "quorel/converters/text_style_converter.h"

#include "support/json/decimal_converter.h"

#include <cmath>

namespace {

std::optional<double> number(const Json &object, const char *key)
{
    auto it = object.find(key);
    if (it == object.end()) {
        return std::nullopt;
    }
    return DoubleNullableStringConverter::fromJson(*it);
}

// JSON has no form for infinity or NaN, so these are written as null, like an absent value.
Json numberJson(std::optional<double> value)
{
    if (!value || !std::isfinite(*value)) {
        return nullptr;
    }
    return *value;
}

// The per-cent value that reads back as exactly `spacing` at `size`: the shortest decimal form that
// does, so 0.48 at size 12 is written as 4 and not as 4.000000000000001.
double spacingPercent(double spacing, double size)
{
    const double exact = spacing / size * 100;
    if (!std::isfinite(exact)) {
        return exact;
    }
    // Tries ever longer decimal forms until one gives the spacing back. For -0.32 at size 16, six
    // digits give -2, and 16 × -2 / 100 is -0.32 again, so -2 is returned at once. The test must
    // multiply and divide in the same order as fromJson, since another order can round
    // differently. If no form passes, the plain quotient is returned.
    for (int digits = 6; digits <= 17; ++digits) {
        const double candidate = QString::number(exact, 'g', digits).toDouble();
        if (size * candidate / 100 == spacing) {
            return candidate;
        }
    }
    return exact;
}

} // namespace

const QStringList &TextStyleConverter::defaultFallback()
{
    static const QStringList fallback{QStringLiteral("Pragmatica")};
    return fallback;
}

QString TextStyleConverter::familyName(const QString &fontFamily)
{
    QString family = fontFamily;
    const qsizetype slash = family.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0) {
        family = family.mid(slash + 1);
    }
    const qsizetype dot = family.indexOf(QLatin1Char('.'));
    if (dot >= 0) {
        family = family.left(dot);
    }
    return family;
}

TextStyle TextStyleConverter::fromJson(const Json &value)
{
    if (!value.is_object()) {
        throw JsonDecodeError({}, "expected text style object, got " + JsonText::typeName(value));
    }
    TextStyle style;
    style.fontFamily = familyName(JsonRead::requiredString(value, "font_family"));
    style.fontFamilyFallback = defaultFallback();
    style.fontSize = number(value, "size");
    const auto spacingPercent = number(value, "letter_spacing");
    // A per cent without a size has nothing to refer to and is dropped. With both, size 12 and 4
    // per cent give a spacing of 0.48.
    if (style.fontSize && spacingPercent) {
        style.letterSpacing = *style.fontSize * *spacingPercent / 100;
    }
    style.height = number(value, "height");
    if (const auto weight = number(value, "weight")) {
        style.fontVariations.append({QStringLiteral("wght"), *weight});
    }
    if (const auto width = number(value, "width")) {
        style.fontVariations.append({QStringLiteral("wdth"), *width});
    }
    return style;
}

Json TextStyleConverter::toJson(const TextStyle &style)
{
    Json json = Json::object();
    json["size"] = numberJson(style.fontSize);
    json["height"] = numberJson(style.height);
    json["font_family"] = JsonWrite::string(style.fontFamily);
    std::optional<double> percent;
    // A zero size would divide by zero, so the spacing is then written as null.
    if (style.letterSpacing && style.fontSize && *style.fontSize != 0) {
        percent = spacingPercent(*style.letterSpacing, *style.fontSize);
    }
    json["letter_spacing"] = numberJson(percent);
    // Unlike the keys above, an axis the style lacks leaves no key behind.
    if (const auto weight = style.variation(QStringLiteral("wght"))) {
        json["weight"] = numberJson(weight);
    }
    if (const auto width = style.variation(QStringLiteral("wdth"))) {
        json["width"] = numberJson(width);
    }
    return json;
}

std::optional<TextStyle> TextStyleConverterNullable::fromJson(const Json &value)
{
    if (value.is_null()) {
        return std::nullopt;
    }
    return TextStyleConverter::fromJson(value);
}

Json TextStyleConverterNullable::toJson(const std::optional<TextStyle> &style)
{
    return style ? TextStyleConverter::toJson(*style) : Json(nullptr);
}
