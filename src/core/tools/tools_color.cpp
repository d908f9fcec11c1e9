/*
 * Adjusts alpha and picks readable colours by contrast ratio. Luminance feeds contrast, and both
 * pickers rank or accept colours by that ratio. Alpha plays no part in it.
 */
#include "core/tools/tools_color.h"

#include <algorithm>
#include <cmath>

QColor ToolsColor::withAlpha(QColor color, int alpha)
{
    color.setAlpha(std::clamp(alpha, 0, 255));
    return color;
}

QColor ToolsColor::withOpacity(QColor color, double opacity)
{
    color.setAlphaF(float(std::clamp(color.alphaF() * opacity, 0.0, 1.0)));
    return color;
}

double ToolsColor::luminance(const QColor &color)
{
    const auto channel = [](double value) {
        // Undoes the sRGB transfer curve, since the weights below apply to linear light.
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

double ToolsColor::contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    // The larger value goes on top, so argument order does not matter. The 0.05 keeps the divisor
    // above zero: white on black is 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor ToolsColor::mostReadableOn(const QColor &surface, const QList<QColor> &candidates)
{
    QColor best;
    // Lies below every real ratio, so the first candidate is always taken; an empty list returns
    // an invalid QColor.
    double bestContrast = -1;
    for (const QColor &candidate : candidates) {
        const double value = contrast(surface, candidate);
        if (value > bestContrast) {
            best = candidate;
            bestContrast = value;
        }
    }
    return best;
}

QColor ToolsColor::visibleOn(const QColor &surface, const QColor &preferred, const QList<QColor> &accents,
                             const QList<QColor> &texts)
{
    if (contrast(preferred, surface) >= invisibleBelow) {
        return preferred;
    }
    for (const QColor &accent : accents) {
        if (contrast(accent, surface) >= 3) {
            return accent;
        }
    }
    return mostReadableOn(surface, texts);
}
