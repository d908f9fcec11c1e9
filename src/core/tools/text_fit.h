#pragma once

#include "quorel/models/text_style.h"

#include <QString>

// How texts of a design style lay out when wrapped at word boundaries in a given width, as a
// Text item of that style draws them.
namespace TextFit {

// The height of `text` (its own line breaks kept) in `width`, insets included.
double wrappedHeight(const QString &text, const TextStyle &style, double width);
// The number of lines of `text` in `width`.
int lineCount(const QString &text, const TextStyle &style, double width);
// The height of one line of the style.
double lineHeight(const TextStyle &style);

} // namespace TextFit
