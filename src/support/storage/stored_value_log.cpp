/*
 * Writes the dropped-value line at error level under the storage tag.
 */
#include "support/storage/stored_value_log.h"

#include "support/logger/logger_extension.h"

void logDroppedStoredValue(const QString &key, const QString &reason)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside the key stays as it
    // is.
    TaggedLogger::error(QStringLiteral("ToolsStorage"),
                        QStringLiteral("Сохраненное значение отброшено key[%1]: %2").arg(key, reason));
}
