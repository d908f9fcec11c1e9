#pragma once

#include <QString>

// Secrets and personal data in a text that is meant to be JSON but may be broken (a message body
// as it came): every string or scalar value of a masked key (JsonMask::isMaskedKey) becomes
// "***"; the rest of the text is kept as it was.
namespace RawJsonMask {
QString masked(const QString &text);
} // namespace RawJsonMask
