#pragma once

#include <QString>

#include <optional>

// The colour theme of every preset: light or dark palette.
enum class ColorTheme { light, dark };

namespace ColorThemeText {
// "light" or "dark"; any other text is no theme.
std::optional<ColorTheme> parse(const QString &text);
QString toText(ColorTheme theme);
} // namespace ColorThemeText
