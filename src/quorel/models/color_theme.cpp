/*
 * Maps the colour theme to and from its text. Matching is exact, so "Dark" or an empty text gives
 * no theme.
 */
#include "quorel/models/color_theme.h"

std::optional<ColorTheme> ColorThemeText::parse(const QString &text)
{
    if (text == QLatin1String("light")) {
        return ColorTheme::light;
    }
    if (text == QLatin1String("dark")) {
        return ColorTheme::dark;
    }
    return std::nullopt;
}

QString ColorThemeText::toText(ColorTheme theme)
{
    return theme == ColorTheme::dark ? QStringLiteral("dark") : QStringLiteral("light");
}
