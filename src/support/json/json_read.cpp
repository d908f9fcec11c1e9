/*
 * Turns the members of a JSON object into typed values, or throws JsonDecodeError naming the key
 * at fault. The public JsonRead functions at the end pass their call to a shared template, which
 * fetches the member through JsonInput, checks its kind and converts it. The nullable readers are
 * the base: the required forms throw when they come back empty, and the string, integer and
 * Boolean Or forms put a fallback there. Absent and null count as the same thing except for
 * decimals, and a value of the wrong kind is an error even where a fallback exists. No state is
 * kept between calls.
 */
#include "support/json/decimal_converter.h"
#include "support/json/json.h"
#include "support/json/json_node.h"

#include <cmath>
#include <cstdint>
#include <limits>

// The strict member readers, written once for both inputs: a JSON tree (`Json`) and a node of
// a parsed document (`JsonNode`). `JsonInput<Value>` says how to look at one input; every check
// and every error text lives in the readers below, so both inputs read the same text alike.
namespace JsonReadRules {

// A JSON number as either input holds it.
struct Number {
    // `none` stands for a value that is not a number at all; the readers turn it into a type
    // error.
    enum class Kind { none, integer, unsignedInteger, real };
    Kind kind = Kind::none;
    std::int64_t integer = 0;
    std::uint64_t unsignedInteger = 0;
    // Filled for all three number kinds, so finiteReal() need not look at which one it has. For
    // integers beyond 2^53 it may be rounded, so truncatedInt() takes those from the two fields
    // above.
    double real = 0;
};

// Declared without a body, so that using a reader on an input without its own specialization fails
// to compile.
template <class Value>
struct JsonInput;

template <>
struct JsonInput<Json> {
    // A member that is present and not null.
    static const Json *present(const Json &object, const char *key)
    {
        const auto it = object.find(key);
        // The pointer leads into the tree itself: it holds only while `object` lives and is not
        // changed.
        return it == object.end() || it->is_null() ? nullptr : &*it;
    }
    // A member, null included.
    static const Json *member(const Json &object, const char *key)
    {
        const auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }
    static std::string typeName(const Json &value) { return JsonText::typeName(value); }
    static bool isObject(const Json &value) { return value.is_object(); }
    static bool isArray(const Json &value) { return value.is_array(); }
    static bool isString(const Json &value) { return value.is_string(); }
    static bool isBoolean(const Json &value) { return value.is_boolean(); }
    static QString text(const Json &value) { return JsonText::toQString(value.get_ref<const std::string &>()); }
    static bool boolean(const Json &value) { return value.get<bool>(); }
    static Number number(const Json &value)
    {
        // Must come before the signed test: is_number_integer() accepts unsigned values too, and
        // 18446744073709551615 read as a signed 64-bit number would come out as -1.
        if (value.is_number_unsigned()) {
            const auto u = value.get<std::uint64_t>();
            return {Number::Kind::unsignedInteger, 0, u, double(u)};
        }
        if (value.is_number_integer()) {
            const auto i = value.get<std::int64_t>();
            return {Number::Kind::integer, i, 0, double(i)};
        }
        if (value.is_number_float()) {
            return {Number::Kind::real, 0, 0, value.get<double>()};
        }
        return {};
    }
    // The tree is its own range of elements, so it is handed back by reference and nothing is
    // copied.
    static const Json &elements(const Json &value) { return value; }
    static std::size_t size(const Json &value) { return value.size(); }
};

template <>
struct JsonInput<JsonNode> {
    // An optional here, a pointer for the tree: the readers only test the result and dereference
    // it, which both allow.
    static std::optional<JsonNode> present(const JsonNode &object, const char *key)
    {
        return JsonRead::presentMember(object, key);
    }
    static std::optional<JsonNode> member(const JsonNode &object, const char *key) { return object.find(key); }
    static std::string typeName(const JsonNode &value) { return value.typeName(); }
    static bool isObject(const JsonNode &value) { return value.isObject(); }
    static bool isArray(const JsonNode &value) { return value.isArray(); }
    static bool isString(const JsonNode &value) { return value.isString(); }
    static bool isBoolean(const JsonNode &value) { return value.isBoolean(); }
    static QString text(const JsonNode &value)
    {
        const std::string_view text = value.string();
        // The length is passed along because a string_view need not end in a zero byte.
        return QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
    static bool boolean(const JsonNode &value) { return value.boolean(); }
    static Number number(const JsonNode &value)
    {
        switch (value.type()) {
        case JsonNode::Type::integer: {
            const std::int64_t i = value.integer();
            return {Number::Kind::integer, i, 0, double(i)};
        }
        case JsonNode::Type::unsignedInteger: {
            const std::uint64_t u = value.unsignedInteger();
            return {Number::Kind::unsignedInteger, 0, u, double(u)};
        }
        case JsonNode::Type::real:
            return {Number::Kind::real, 0, 0, value.real()};
        default:
            break;
        }
        return {};
    }
    static JsonNode::Elements elements(const JsonNode &value) { return value.elements(); }
    static std::size_t size(const JsonNode &value) { return value.elements().size(); }
};

// Being [[noreturn]], this lets callers dereference their optional right after the empty check.
[[noreturn]] void missing(const char *key)
{
    throw JsonDecodeError(key, "required value is missing");
}

[[noreturn]] void wrongType(const char *key, const char *expected, const std::string &typeName)
{
    throw JsonDecodeError(key, std::string("expected ") + expected + ", got " + typeName);
}

// The type name passed on is a std::string, for which the plain function above wins over this
// template, so the call does not come back here.
template <class Value>
[[noreturn]] void wrongType(const char *key, const char *expected, const Value &value)
{
    wrongType(key, expected, JsonInput<Value>::typeName(value));
}

// Any JSON number as a double; a value that is not finite (a tree made in code may hold one) is refused.
template <class Value>
double finiteReal(const char *key, const Value &value)
{
    const Number number = JsonInput<Value>::number(value);
    // There is no conversion from text: the string "12" has kind `none` and is refused.
    if (number.kind == Number::Kind::none) {
        wrongType(key, "number", value);
    }
    if (!std::isfinite(number.real)) {
        throw JsonDecodeError(key, "number out of range");
    }
    return number.real;
}

// Any JSON number, truncated towards zero and clamped to 64 bits.
template <class Value>
qint64 truncatedInt(const char *key, const Value &value)
{
    const Number number = JsonInput<Value>::number(value);
    // Integers leave here without passing through a double: 9007199254740993 stays exact, while as
    // a double it would become 9007199254740992.
    switch (number.kind) {
    case Number::Kind::integer:
        return number.integer;
    case Number::Kind::unsignedInteger:
        // 9223372036854775808 is one too many for qint64 and becomes 9223372036854775807. The
        // parentheses around `max` keep a macro of that name, as Windows headers define, from
        // expanding.
        return number.unsignedInteger > std::uint64_t((std::numeric_limits<qint64>::max)())
            ? (std::numeric_limits<qint64>::max)()
            : qint64(number.unsignedInteger);
    // Both go on to finiteReal(), which throws for `none` and for a real that is infinite or not a
    // number.
    case Number::Kind::real:
    case Number::Kind::none:
        break;
    }
    // 2.9 gives 2 and -2.9 gives -2.
    const double d = std::trunc(finiteReal(key, value));
    // The bounds lie just inside the 64-bit limits of about 9.223e18, so the cast at the end only
    // sees values that fit; casting a double that does not fit is undefined behaviour.
    if (d >= 9.2e18) {
        return (std::numeric_limits<qint64>::max)();
    }
    if (d <= -9.2e18) {
        return (std::numeric_limits<qint64>::min)();
    }
    return qint64(d);
}

// Checks the value itself rather than a member, so the error names no key. The same reference is
// returned, which lets a caller check and use the value in one expression.
template <class Value>
const Value &requireObject(const Value &value)
{
    if (!JsonInput<Value>::isObject(value)) {
        throw JsonDecodeError({}, "expected object, got " + JsonInput<Value>::typeName(value));
    }
    return value;
}

// Empty for an absent or null member; an empty string is a value and is returned as one.
template <class Value>
std::optional<QString> nullableString(const Value &object, const char *key)
{
    const auto value = JsonInput<Value>::present(object, key);
    if (!value) {
        return std::nullopt;
    }
    if (!JsonInput<Value>::isString(*value)) {
        wrongType(key, "string", *value);
    }
    return JsonInput<Value>::text(*value);
}

// Fails for null as well as for an absent member, since nullableString() reports both as empty. An
// empty string passes.
template <class Value>
QString requiredString(const Value &object, const char *key)
{
    auto text = nullableString(object, key);
    if (!text) {
        missing(key);
    }
    return std::move(*text);
}

// Accepts any JSON number, not just whole ones, under the rules of truncatedInt(): 3.7 reads as 3.
template <class Value>
std::optional<qint64> nullableInt(const Value &object, const char *key)
{
    const auto value = JsonInput<Value>::present(object, key);
    if (!value) {
        return std::nullopt;
    }
    return truncatedInt(key, *value);
}

template <class Value>
qint64 requiredInt(const Value &object, const char *key)
{
    // The test below is for presence, not for the number, so a stored 0 is accepted.
    const auto value = nullableInt(object, key);
    if (!value) {
        missing(key);
    }
    return *value;
}

template <class Value>
double doubleOr(const Value &object, const char *key, double fallback)
{
    const auto value = JsonInput<Value>::present(object, key);
    // The fallback covers only an absent or null member; a string or a number that is not finite
    // still throws.
    return value ? finiteReal(key, *value) : fallback;
}

// Only true and false are taken: 0, 1 or "true" throw instead of being converted.
template <class Value>
std::optional<bool> nullableBool(const Value &object, const char *key)
{
    const auto value = JsonInput<Value>::present(object, key);
    if (!value) {
        return std::nullopt;
    }
    if (!JsonInput<Value>::isBoolean(*value)) {
        wrongType(key, "Boolean", *value);
    }
    return JsonInput<Value>::boolean(*value);
}

template <class Value>
Decimal decimalOr(const Value &object, const char *key)
{
    // Uses member() and not present(), so a null reaches DecimalConverter::fromJson(), which
    // decides what it means. Only an absent member gives the default Decimal.
    const auto value = JsonInput<Value>::member(object, key);
    if (!value) {
        return Decimal();
    }
    return JsonRead::member(key, [&] { return DecimalConverter::fromJson(*value); });
}

// An absent or null member gives an empty list, but the elements are strict: one null or number
// among them fails the whole read.
template <class Value>
QStringList stringList(const Value &object, const char *key)
{
    QStringList result;
    const auto value = JsonInput<Value>::present(object, key);
    if (!value) {
        return result;
    }
    if (!JsonInput<Value>::isArray(*value)) {
        wrongType(key, "list", *value);
    }
    result.reserve(qsizetype(JsonInput<Value>::size(*value)));
    std::size_t index = 0;
    // For a node, elements() returns a temporary; the range-for keeps it alive until the loop
    // ends.
    for (const auto &element : JsonInput<Value>::elements(*value)) {
        if (!JsonInput<Value>::isString(element)) {
            // The error points at the element, counting from 0: the third element of "tags" is
            // reported as "tags[2]".
            wrongType((std::string(key) + "[" + std::to_string(index) + "]").c_str(), "string", element);
        }
        result.append(JsonInput<Value>::text(element));
        ++index;
    }
    return result;
}

// The member `key` of the kind `expected` names; `required` fails when it is missing.
template <class Value>
auto typedMember(const Value &object, const char *key, bool (*isKind)(const Value &), const char *expected)
{
    // A pointer for the tree and an optional for a node, hence the `auto` return type. An empty
    // result skips the kind check and is left to the caller.
    const auto value = JsonInput<Value>::present(object, key);
    if (value && !isKind(*value)) {
        wrongType(key, expected, *value);
    }
    return value;
}

// What this returns is never empty, so the JsonRead functions below dereference it without a test.
template <class Value>
auto requiredMember(const Value &object, const char *key, bool (*isKind)(const Value &), const char *expected)
{
    const auto value = typedMember(object, key, isKind, expected);
    if (!value) {
        missing(key);
    }
    return value;
}

} // namespace JsonReadRules

namespace R = JsonReadRules;
using TreeInput = R::JsonInput<Json>;
using NodeInput = R::JsonInput<JsonNode>;

// The tree readers.

void JsonRead::wrongType(const char *key, const char *expected, const Json &value)
{
    R::wrongType(key, expected, value);
}

const Json &JsonRead::requireObject(const Json &value)
{
    return R::requireObject(value);
}

QString JsonRead::requiredString(const Json &object, const char *key)
{
    return R::requiredString(object, key);
}

// An empty string in the member is kept; it does not bring in the fallback.
QString JsonRead::stringOr(const Json &object, const char *key, const QString &fallback)
{
    return R::nullableString(object, key).value_or(fallback);
}

std::optional<QString> JsonRead::nullableString(const Json &object, const char *key)
{
    return R::nullableString(object, key);
}

qint64 JsonRead::requiredInt(const Json &object, const char *key)
{
    return R::requiredInt(object, key);
}

qint64 JsonRead::intOr(const Json &object, const char *key, qint64 fallback)
{
    return R::nullableInt(object, key).value_or(fallback);
}

std::optional<qint64> JsonRead::nullableInt(const Json &object, const char *key)
{
    return R::nullableInt(object, key);
}

double JsonRead::doubleOr(const Json &object, const char *key, double fallback)
{
    return R::doubleOr(object, key, fallback);
}

bool JsonRead::boolOr(const Json &object, const char *key, bool fallback)
{
    return R::nullableBool(object, key).value_or(fallback);
}

std::optional<bool> JsonRead::nullableBool(const Json &object, const char *key)
{
    return R::nullableBool(object, key);
}

Decimal JsonRead::decimalOr(const Json &object, const char *key)
{
    return R::decimalOr(object, key);
}

QStringList JsonRead::stringList(const Json &object, const char *key)
{
    return R::stringList(object, key);
}

// The reference points into `object`, so the caller must keep that tree alive and unchanged while
// using it.
const Json &JsonRead::requiredObject(const Json &object, const char *key)
{
    return *R::requiredMember(object, key, &TreeInput::isObject, "object");
}

const Json &JsonRead::requiredArray(const Json &object, const char *key)
{
    return *R::requiredMember(object, key, &TreeInput::isArray, "list");
}

// Unlike requiredObject(), this returns a copy of the subtree, which stays usable after `object`
// is gone.
std::optional<Json> JsonRead::nullableObject(const Json &object, const char *key)
{
    const Json *value = R::typedMember(object, key, &TreeInput::isObject, "object");
    return value ? std::optional<Json>(*value) : std::nullopt;
}

// The node readers.

void JsonRead::wrongType(const char *key, const char *expected, const JsonNode &value)
{
    R::wrongType(key, expected, value);
}

// Also serves JsonInput<JsonNode>::present(), so the node readers that treat null as absent get
// that rule from here.
std::optional<JsonNode> JsonRead::presentMember(const JsonNode &object, const char *key)
{
    auto value = object.find(key);
    if (value && value->isNull()) {
        return std::nullopt;
    }
    return value;
}

const JsonNode &JsonRead::requireObject(const JsonNode &value)
{
    return R::requireObject(value);
}

QString JsonRead::requiredString(const JsonNode &object, const char *key)
{
    return R::requiredString(object, key);
}

QString JsonRead::stringOr(const JsonNode &object, const char *key, const QString &fallback)
{
    return R::nullableString(object, key).value_or(fallback);
}

std::optional<QString> JsonRead::nullableString(const JsonNode &object, const char *key)
{
    return R::nullableString(object, key);
}

qint64 JsonRead::requiredInt(const JsonNode &object, const char *key)
{
    return R::requiredInt(object, key);
}

// With a fallback of 5, a null member gives 5, the number 7.9 gives 7 and the string "7" throws.
qint64 JsonRead::intOr(const JsonNode &object, const char *key, qint64 fallback)
{
    return R::nullableInt(object, key).value_or(fallback);
}

std::optional<qint64> JsonRead::nullableInt(const JsonNode &object, const char *key)
{
    return R::nullableInt(object, key);
}

double JsonRead::doubleOr(const JsonNode &object, const char *key, double fallback)
{
    return R::doubleOr(object, key, fallback);
}

// A stored false is returned even when the fallback is true, because value_or() looks at presence
// only.
bool JsonRead::boolOr(const JsonNode &object, const char *key, bool fallback)
{
    return R::nullableBool(object, key).value_or(fallback);
}

std::optional<bool> JsonRead::nullableBool(const JsonNode &object, const char *key)
{
    return R::nullableBool(object, key);
}

Decimal JsonRead::decimalOr(const JsonNode &object, const char *key)
{
    return R::decimalOr(object, key);
}

QStringList JsonRead::stringList(const JsonNode &object, const char *key)
{
    return R::stringList(object, key);
}

// Returned by value, because the optional being dereferenced is a temporary that ends with this
// statement.
JsonNode JsonRead::requiredObject(const JsonNode &object, const char *key)
{
    return *R::requiredMember(object, key, &NodeInput::isObject, "object");
}

JsonNode JsonRead::requiredArray(const JsonNode &object, const char *key)
{
    return *R::requiredMember(object, key, &NodeInput::isArray, "list");
}

// Empty for an absent or null member, while a list or a scalar in its place throws.
std::optional<JsonNode> JsonRead::nullableObject(const JsonNode &object, const char *key)
{
    return R::typedMember(object, key, &NodeInput::isObject, "object");
}
