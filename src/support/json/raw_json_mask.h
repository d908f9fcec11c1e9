#pragma once

#include <QString>

// Secrets in a text that is meant to be JSON but may be broken (a message body as it came):
// every string or scalar value of a secret key (JsonMask::isSecretKey) becomes "***"; the rest of
// the text is kept as it was.
namespace RawJsonMask {
QString masked(const QString &text);
} // namespace RawJsonMask
