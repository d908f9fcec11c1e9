/*
 * Turns booleans and optional values into short texts, with "null" for a missing one, and gives
 * the current local time.
 */
#include "support/logger/log_text.h"

#include "support/time/clock.h"

QString LogText::flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString LogText::flag(const std::optional<bool> &value)
{
    return value ? flag(*value) : QStringLiteral("null");
}

QString LogText::orNull(const std::optional<QString> &text)
{
    return text ? *text : QStringLiteral("null");
}

QString LogText::localIso(const std::optional<QDateTime> &time)
{
    // The text carries no zone offset, so the time is converted to local first.
    return time ? time->toLocalTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) : QStringLiteral("null");
}

QDateTime LogText::localNow()
{
    return Clock::current().now().toLocalTime();
}
