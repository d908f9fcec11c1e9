#pragma once

#include <QColor>
#include <QList>

// Colour arithmetic of the views.
namespace ToolsColor {
// `color` with alpha `alpha` of 255.
QColor withAlpha(QColor color, int alpha);
// `color` with its alpha multiplied by `opacity` (0..1).
QColor withOpacity(QColor color, double opacity);
// Relative luminance (0 black .. 1 white) of the opaque colour, as contrast ratios measure it.
double luminance(const QColor &color);
// Contrast ratio of two colours, 1 (none) to 21 (black on white).
double contrast(const QColor &a, const QColor &b);
// Of `candidates`, the one that stands out most against `surface`; the first on a tie.
QColor mostReadableOn(const QColor &surface, const QList<QColor> &candidates);
// Below this contrast a text can practically not be seen.
constexpr double invisibleBelow = 1.5;
// `preferred` when it can be seen on `surface`; else the first of `accents` that reads there
// as large text does (3:1), else the one of `texts` that stands out most.
QColor visibleOn(const QColor &surface, const QColor &preferred, const QList<QColor> &accents,
                 const QList<QColor> &texts);
} // namespace ToolsColor
