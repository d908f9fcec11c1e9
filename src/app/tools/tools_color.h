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
} // namespace ToolsColor
