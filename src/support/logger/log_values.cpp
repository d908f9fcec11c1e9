/*
 * Words booleans, optional texts and times for log lines.
 */
#include "support/logger/log_values.h"

QString LogValues::flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString LogValues::flag(const std::optional<bool> &value)
{
    return value ? flag(*value) : QStringLiteral("null");
}

QString LogValues::orNull(const std::optional<QString> &text)
{
    // A present but empty text stays empty, which keeps it distinct from a missing one.
    return text ? *text : QStringLiteral("null");
}

QString LogValues::localIso(const std::optional<QDateTime> &time)
{
    return time ? time->toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) : QStringLiteral("null");
}
