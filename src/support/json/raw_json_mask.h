#pragma once

#include <QString>
#include <QStringView>

// Secrets in a text that is meant to be JSON but may be broken (a message body as it came):
// every string or scalar value of a secret key (JsonMask::isSecretKey) becomes "***"; the rest of
// the text is kept as it was.
namespace RawJsonMask {
QString masked(const QString &text);
// False when `text` holds no secret key anywhere: each key that JsonMask::isSecretKey accepts
// contains one of a few marks, so a text without any of them has nothing to mask.
bool mayHoldSecretKey(QStringView text);
} // namespace RawJsonMask
