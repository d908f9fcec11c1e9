#pragma once

#include "support/decimal/decimal.h"

#include <nlohmann/json.hpp>

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stdexcept>
#include <string>

// JSON values keep their key order, so writers emit fields in the order they are written.
using Json = nlohmann::ordered_json;

// A JSON document that does not have the expected shape. `path()` names the offending value,
// for example "order.orderItems[2].primary.name".
class JsonDecodeError : public std::runtime_error {
public:
    JsonDecodeError(std::string path, std::string problem);

    const std::string &path() const { return m_path; }
    const std::string &problem() const { return m_problem; }
    // The same error seen from one level up: `segment` is a key or "[index]".
    JsonDecodeError within(const std::string &segment) const;

private:
    std::string m_path;
    std::string m_problem;
};

namespace JsonText {
// Parses JSON text; throws JsonDecodeError when it is not JSON.
Json parse(const QByteArray &text);
Json parse(const QString &text);
// Compact text, non-ASCII kept as UTF-8.
QString dump(const Json &value);
QByteArray dumpUtf8(const Json &value);
QString toQString(const std::string &text);
std::string fromQString(const QString &text);
// The JSON type name used in error messages.
std::string typeName(const Json &value);
} // namespace JsonText

// Strict readers of object members. Missing means the key is absent or its value is null.
// A value of another JSON type is always an error; "required" readers also fail on missing.
// The same readers read the nodes of a parsed document (json_node.h); support/json/json_read.cpp
// holds both, written once.
namespace JsonRead {

// Fails with "<key>: expected <expected>, got <type of value>".
[[noreturn]] void wrongType(const char *key, const char *expected, const Json &value);

const Json &requireObject(const Json &value);

QString requiredString(const Json &object, const char *key);
QString stringOr(const Json &object, const char *key, const QString &fallback = {});
std::optional<QString> nullableString(const Json &object, const char *key);

// Integers are read from any JSON number and truncated towards zero (clamped to 64 bits); a
// number that is not finite is refused, as in doubleOr.
qint64 requiredInt(const Json &object, const char *key);
qint64 intOr(const Json &object, const char *key, qint64 fallback = 0);
std::optional<qint64> nullableInt(const Json &object, const char *key);

double doubleOr(const Json &object, const char *key, double fallback = 0);

bool boolOr(const Json &object, const char *key, bool fallback = false);
std::optional<bool> nullableBool(const Json &object, const char *key);

// A decimal as the decimal converter reads it (missing gives 0).
Decimal decimalOr(const Json &object, const char *key);

QStringList stringList(const Json &object, const char *key);

// The raw object under `key`; required objects fail when missing.
const Json &requiredObject(const Json &object, const char *key);
const Json &requiredArray(const Json &object, const char *key);
std::optional<Json> nullableObject(const Json &object, const char *key);

// Runs `read` on a member value and reports errors at that member's path.
template <class F>
auto member(const char *key, F &&read) -> decltype(read())
{
    try {
        return read();
    } catch (const JsonDecodeError &error) {
        throw error.within(key);
    }
}

// A nested object read by `reader` (a function of const Json&).
template <class F>
auto requiredModel(const Json &object, const char *key, F &&reader)
{
    const Json &value = requiredObject(object, key);
    return member(key, [&] { return reader(value); });
}

template <class F>
auto nullableModel(const Json &object, const char *key, F &&reader) -> std::optional<decltype(reader(object))>
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return std::nullopt;
    }
    if (!it->is_object()) {
        throw JsonDecodeError(key, "expected object, got " + JsonText::typeName(*it));
    }
    return member(key, [&] { return reader(*it); });
}

template <class F>
auto modelOr(const Json &object, const char *key, F &&reader, decltype(reader(object)) fallback)
{
    auto value = nullableModel(object, key, std::forward<F>(reader));
    return value ? std::move(*value) : std::move(fallback);
}

// A list of objects, each read by `reader`; missing gives an empty list.
template <class F>
auto modelList(const Json &object, const char *key, F &&reader) -> QList<decltype(reader(object))>
{
    QList<decltype(reader(object))> result;
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return result;
    }
    if (!it->is_array()) {
        throw JsonDecodeError(key, "expected list, got " + JsonText::typeName(*it));
    }
    result.reserve(qsizetype(it->size()));
    std::size_t index = 0;
    for (const Json &element : *it) {
        const std::string segment = std::string(key) + "[" + std::to_string(index) + "]";
        if (!element.is_object()) {
            throw JsonDecodeError(segment, "expected object, got " + JsonText::typeName(element));
        }
        try {
            result.append(reader(element));
        } catch (const JsonDecodeError &error) {
            throw error.within(segment);
        }
        ++index;
    }
    return result;
}

} // namespace JsonRead

namespace JsonWrite {
inline Json string(const QString &text) { return JsonText::fromQString(text); }
Json stringList(const QStringList &list);
template <class T>
Json modelList(const QList<T> &list)
{
    Json array = Json::array();
    for (const T &item : list) {
        array.push_back(item.toJson());
    }
    return array;
}
} // namespace JsonWrite
