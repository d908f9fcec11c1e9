#pragma once

#include "support/json/json_serializable_model.h"

#include <QString>

#include <optional>

// The JSON text of a record for log lines and the debug overlay, with the values of
// "password", "settings_pin", "access_token" and "refresh_token" written as "***".
// Storage and the wire use toJson() and keep the values.
inline QString logText(const Json &json)
{
    return JsonMask::maskedText(json);
}

template <class T>
QString logText(const T &record)
{
    return JsonMask::maskedText(record.toJson());
}

// "null" when there is no record.
template <class T>
QString logText(const std::optional<T> &record)
{
    return record ? logText(*record) : QStringLiteral("null");
}
