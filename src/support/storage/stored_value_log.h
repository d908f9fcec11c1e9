#pragma once

#include <QString>

// The one log line for a stored value that cannot be used: the owning service holds nothing
// instead, and the line names the key and why. The value itself is never quoted (it may hold a
// secret).
//
//     Сохраненное значение отброшено key[ServiceAuth.keyStorageAuthData]: not JSON: syntax error at byte 17
void logDroppedStoredValue(const QString &key, const QString &reason);
