#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// The small value texts of log lines, written alike everywhere: "true"/"false", "null" for a
// missing value, and local times in ISO form with milliseconds.
namespace LogValues {

QString flag(bool value);
// "null" when there is no value.
QString flag(const std::optional<bool> &value);
QString orNull(const std::optional<QString> &text);
// "yyyy-MM-ddTHH:mm:ss.zzz" in local time, or "null".
QString localIso(const std::optional<QDateTime> &time);

} // namespace LogValues
