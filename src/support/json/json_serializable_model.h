#pragma once

#include "support/json/json.h"

#include <QHashFunctions>

// Base of the payload and configuration models: a JSON writer, a text form for log lines and
// equality by JSON text (the classes themselves are not compared).
class JsonSerializableModel {
public:
    virtual ~JsonSerializableModel() = default;

    virtual Json toJson() const = 0;
    // The run-time class name, as shown by toString().
    virtual QString className() const = 0;

    QString toJsonString() const;
    // "<ClassName>: <JSON text>" with secrets written as three asterisks; for log lines and
    // the debug overlay.
    QString toString() const;

    friend bool operator==(const JsonSerializableModel &a, const JsonSerializableModel &b)
    {
        return a.toJsonString() == b.toJsonString();
    }
};

inline size_t qHash(const JsonSerializableModel &model, size_t seed = 0)
{
    return qHash(model.toJsonString(), seed);
}

// Secrets and a guest's personal data in records shown in log lines, shipped logs, the debug
// overlay and its exports: the values of "password", "settings_pin", "access_token",
// "refresh_token", "api_key", "app_metrica_key" and of keys ending in "_password", "_api_key" or
// "_secret" (isSecretKey), and of the loyalty client's "surname", "phoneNumber" and
// "cardNumber" (isPersonalKey: what identifies the guest beyond the first name that the screen
// shows), at any depth, become "***".
namespace JsonMask {
Json masked(const Json &value);
QString maskedText(const Json &value);
bool isSecretKey(const std::string &key);
bool isPersonalKey(const std::string &key);
// isSecretKey or isPersonalKey: the value is never shown.
bool isMaskedKey(const std::string &key);
} // namespace JsonMask
