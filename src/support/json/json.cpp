/*
 * Parses JSON text into ordered documents, writes them back as text and reads typed members out of
 * them. Parsing feeds the library's events to a builder that keeps a stack of open containers, and
 * turns the library's exceptions into errors that do not quote the input. The member readers share
 * one lookup that treats an absent key and a null alike, then check the type and either convert or
 * throw. An error starts with the path nearest the bad value, and outer levels prepend their own
 * segments as it passes through them.
 */
#include "support/json/json.h"

#include "support/json/decimal_converter.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

// Builds the document as the library's own DOM parser does (a repeated key keeps its first
// place and takes its last value), but gathers an object's members before it makes the object.
// The object keeps its keys in a vector whose elements are copied, not moved, when it grows,
// and members already read may be whole subtrees (the order lines): the library's parser
// copied a 100-line order three times over while reading the keys after it.
class JsonDomBuilder {
public:
    using number_integer_t = Json::number_integer_t;
    using number_unsigned_t = Json::number_unsigned_t;
    using number_float_t = Json::number_float_t;
    using string_t = Json::string_t;
    using binary_t = Json::binary_t;

    // The handlers return true through put; false would tell the parser to stop.
    bool null() { return put(Json(nullptr)); }
    bool boolean(bool value) { return put(Json(value)); }
    bool number_integer(number_integer_t value) { return put(Json(value)); }
    bool number_unsigned(number_unsigned_t value) { return put(Json(value)); }
    // The number's source text is dropped here, so digits beyond the precision of a double are
    // lost.
    bool number_float(number_float_t value, const string_t &) { return put(Json(value)); }
    bool string(string_t &value) { return put(Json(std::move(value))); }
    bool binary(binary_t &value) { return put(Json::binary(std::move(value))); }

    // The size is ignored: JSON text does not announce how many members follow.
    bool start_object(std::size_t)
    {
        m_open.emplace_back();
        m_open.back().isObject = true;
        return true;
    }

    bool key(string_t &name)
    {
        // Kept in the object's own entry until the value is complete, so nested objects read
        // meanwhile do not overwrite it.
        m_open.back().key = std::move(name);
        return true;
    }

    bool end_object()
    {
        // The entry leaves the stack before the finished object is put, so that put sees the
        // parent container, or an empty stack for the root.
        Open open = std::move(m_open.back());
        m_open.pop_back();
        Json object(Json::value_t::object);
        auto &members = object.get_ref<Json::object_t &>();
        // Room for all gathered members, repeated keys included, so the vector does not grow and
        // copy subtrees in the loop below.
        members.reserve(open.members.size());
        for (auto &[name, value] : open.members) {
            // A linear search, as the ordered object has no index. With {"a":1,"b":2,"a":3} the
            // third member finds the first and replaces its value, giving {"a":3,"b":2}.
            const auto found = members.find(name);
            if (found != members.end()) {
                found->second = std::move(value);
            } else {
                members.emplace_back(std::move(name), std::move(value));
            }
        }
        return put(std::move(object));
    }

    bool start_array(std::size_t)
    {
        m_open.emplace_back();
        // Set explicitly because put appends through a reference to an array, which a default null
        // value could not supply.
        m_open.back().array = Json::array();
        return true;
    }

    bool end_array()
    {
        Json array = std::move(m_open.back().array);
        m_open.pop_back();
        return put(std::move(array));
    }

    // Thrown as the library's parser throws it, with its own type (parse_error, out_of_range).
    template <class Exception>
    bool parse_error(std::size_t, const std::string &, const Exception &error)
    {
        throw error;
    }

    // Moves the document out, so it is to be called once, after the parse has succeeded.
    Json take() { return std::move(m_root); }

private:
    // A container whose end has not been read yet. An object uses the key and the members, a list
    // uses only the array.
    struct Open {
        bool isObject = false;
        std::string key;
        std::vector<std::pair<std::string, Json>> members;
        Json array;
    };

    // Places a finished value: as the root when nothing is open, else under the pending key of the
    // innermost object or at the end of the innermost list.
    bool put(Json value)
    {
        if (m_open.empty()) {
            m_root = std::move(value);
        } else if (Open &open = m_open.back(); open.isObject) {
            open.members.emplace_back(std::move(open.key), std::move(value));
        } else {
            open.array.get_ref<Json::array_t &>().push_back(std::move(value));
        }
        return true;
    }

    // Innermost container last.
    std::vector<Open> m_open;
    Json m_root;
};

} // namespace

// The base class is initialised before the members, so the message is built from both strings
// before they are moved away.
JsonDecodeError::JsonDecodeError(std::string path, std::string problem)
    : std::runtime_error(path.empty() ? problem : path + ": " + problem), m_path(std::move(path)),
      m_problem(std::move(problem))
{
}

JsonDecodeError JsonDecodeError::within(const std::string &segment) const
{
    if (m_path.empty()) {
        return JsonDecodeError(segment, m_problem);
    }
    // An index follows its key without a dot. An error at "[2].name" seen within "orderItems"
    // becomes "orderItems[2].name", and within "order" that becomes "order.orderItems[2].name".
    const bool index = !m_path.empty() && m_path.front() == '[';
    return JsonDecodeError(segment + (index ? "" : ".") + m_path, m_problem);
}

Json JsonText::parse(const QByteArray &text)
{
    // The parser's own messages quote what it last read, which may be part of a token or a
    // password: the error says where, never what.
    try {
        JsonDomBuilder builder;
        Json::sax_parse(text.constBegin(), text.constEnd(), &builder);
        return builder.take();
    } catch (const nlohmann::json::parse_error &error) {
        throw JsonDecodeError({}, "not JSON: syntax error at byte " + std::to_string(error.byte));
    } catch (const nlohmann::json::out_of_range &) {
        // A number too large for a double, such as 1e999, ends here. This handler and the one
        // above must precede the general one, which is their base class and would catch both.
        throw JsonDecodeError({}, "not JSON: a number out of range");
    } catch (const nlohmann::json::exception &error) {
        throw JsonDecodeError({}, "not JSON: error " + std::to_string(error.id));
    }
}

Json JsonText::parse(const QString &text)
{
    // The byte position in a syntax error therefore counts UTF-8 bytes, not characters of the
    // QString.
    return parse(text.toUtf8());
}

QString JsonText::dump(const Json &value)
{
    // An indent of -1 gives a single line, and false leaves non-ASCII characters unescaped. With
    // "replace", invalid UTF-8 in a string becomes the replacement character instead of making
    // dump() throw.
    return QString::fromStdString(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

QByteArray JsonText::dumpUtf8(const Json &value)
{
    return QByteArray::fromStdString(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

QString JsonText::toQString(const std::string &text)
{
    // The length is passed along, so text with a zero character inside is not cut short.
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

std::string JsonText::fromQString(const QString &text)
{
    return text.toStdString();
}

std::string JsonText::typeName(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::object:
        return "object";
    case Json::value_t::array:
        return "list";
    case Json::value_t::string:
        return "string";
    case Json::value_t::boolean:
        return "Boolean";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        return "number";
    // Kinds that JSON text does not have, such as binary, keep the library's own name.
    default:
        return value.type_name();
    }
}

namespace {

// Returns null for an absent key and for a null value. The library's find also reports nothing on
// a value that is not an object, so such a value reads as one without members. The pointer refers
// into the object and lasts only while that is unchanged.
const Json *find(const Json &object, const char *key)
{
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return nullptr;
    }
    return &*it;
}

[[noreturn]] void missing(const char *key)
{
    throw JsonDecodeError(key, "required value is missing");
}

// Converts a number of whichever kind to 64 bits: fractions are cut towards zero (2.9 gives 2,
// -2.9 gives -2) and finite values too large are clamped to the nearest limit. Other types are
// reported under the key.
qint64 truncatedInt(const char *key, const Json &value)
{
    // The library's integer test is true for unsigned values too, so they are excluded here and
    // clamped below.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        return value.get<qint64>();
    }
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        return u > std::uint64_t((std::numeric_limits<qint64>::max)()) ? (std::numeric_limits<qint64>::max)()
                                                                        : qint64(u);
    }
    if (value.is_number_float()) {
        const double d = std::trunc(value.get<double>());
        // Infinity and NaN have no nearest integer, so they are an error and not clamped.
        if (!std::isfinite(d)) {
            throw JsonDecodeError(key, "number out of range");
        }
        // The bound lies a little below the true limit of about 9.223e18, because converting a
        // double outside the integer's range is undefined. Doubles from 9.2e18 up to that limit
        // are therefore raised to the maximum as well.
        if (d >= 9.2e18) {
            return (std::numeric_limits<qint64>::max)();
        }
        if (d <= -9.2e18) {
            return (std::numeric_limits<qint64>::min)();
        }
        return qint64(d);
    }
    JsonRead::wrongType(key, "number", value);
}

} // namespace

void JsonRead::wrongType(const char *key, const char *expected, const Json &value)
{
    throw JsonDecodeError(key, std::string("expected ") + expected + ", got " + JsonText::typeName(value));
}

const Json &JsonRead::requireObject(const Json &value)
{
    if (!value.is_object()) {
        // No key is known here, so the path is empty and a caller that runs inside member()
        // supplies it.
        throw JsonDecodeError({}, "expected object, got " + JsonText::typeName(value));
    }
    return value;
}

QString JsonRead::requiredString(const Json &object, const char *key)
{
    const Json *value = find(object, key);
    if (!value) {
        missing(key);
    }
    // Only the type is checked: an empty string passes as present.
    if (!value->is_string()) {
        wrongType(key, "string", *value);
    }
    return JsonText::toQString(value->get_ref<const std::string &>());
}

QString JsonRead::stringOr(const Json &object, const char *key, const QString &fallback)
{
    auto value = nullableString(object, key);
    // An empty string that is present is returned as it is; the fallback stands for a missing
    // value only.
    return value ? *value : fallback;
}

std::optional<QString> JsonRead::nullableString(const Json &object, const char *key)
{
    const Json *value = find(object, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_string()) {
        wrongType(key, "string", *value);
    }
    return JsonText::toQString(value->get_ref<const std::string &>());
}

qint64 JsonRead::requiredInt(const Json &object, const char *key)
{
    const Json *value = find(object, key);
    if (!value) {
        missing(key);
    }
    return truncatedInt(key, *value);
}

qint64 JsonRead::intOr(const Json &object, const char *key, qint64 fallback)
{
    auto value = nullableInt(object, key);
    // Tests whether there is a value, not whether it is zero, so a stored 0 wins over the
    // fallback.
    return value ? *value : fallback;
}

std::optional<qint64> JsonRead::nullableInt(const Json &object, const char *key)
{
    const Json *value = find(object, key);
    if (!value) {
        return std::nullopt;
    }
    return truncatedInt(key, *value);
}

double JsonRead::doubleOr(const Json &object, const char *key, double fallback)
{
    const Json *value = find(object, key);
    if (!value) {
        return fallback;
    }
    if (!value->is_number()) {
        wrongType(key, "number", *value);
    }
    // Integers are accepted too, but beyond 2^53 they may be rounded to the nearest double.
    return value->get<double>();
}

bool JsonRead::boolOr(const Json &object, const char *key, bool fallback)
{
    auto value = nullableBool(object, key);
    // A stored false is a value and wins over a fallback of true.
    return value ? *value : fallback;
}

std::optional<bool> JsonRead::nullableBool(const Json &object, const char *key)
{
    const Json *value = find(object, key);
    if (!value) {
        return std::nullopt;
    }
    // Numbers and text such as 1 or "true" are not converted; they fail.
    if (!value->is_boolean()) {
        wrongType(key, "Boolean", *value);
    }
    return value->get<bool>();
}

Decimal JsonRead::decimalOr(const Json &object, const char *key)
{
    auto it = object.find(key);
    if (it == object.end()) {
        return Decimal();
    }
    // A null goes on to the converter, which gives 0 just as an absent key does. The wrapper puts
    // the key in front of the converter's error, whose own path is empty.
    return member(key, [&] { return DecimalConverter::fromJson(*it); });
}

QStringList JsonRead::stringList(const Json &object, const char *key)
{
    QStringList result;
    const Json *value = find(object, key);
    if (!value) {
        return result;
    }
    if (!value->is_array()) {
        wrongType(key, "list", *value);
    }
    result.reserve(qsizetype(value->size()));
    std::size_t index = 0;
    for (const Json &element : *value) {
        // A null element fails as well, unlike a null list. In ["a", null] under "tags" the error
        // names "tags[1]".
        if (!element.is_string()) {
            throw JsonDecodeError(std::string(key) + "[" + std::to_string(index) + "]",
                                  "expected string, got " + JsonText::typeName(element));
        }
        result.append(JsonText::toQString(element.get_ref<const std::string &>()));
        ++index;
    }
    return result;
}

// The result refers into the object passed in, so it must not outlive it; do not pass a temporary
// and keep the reference.
const Json &JsonRead::requiredObject(const Json &object, const char *key)
{
    const Json *value = find(object, key);
    if (!value) {
        missing(key);
    }
    if (!value->is_object()) {
        wrongType(key, "object", *value);
    }
    return *value;
}

// Returns a reference into the object, as requiredObject does. An empty list passes, and the
// elements are not checked.
const Json &JsonRead::requiredArray(const Json &object, const char *key)
{
    const Json *value = find(object, key);
    if (!value) {
        missing(key);
    }
    if (!value->is_array()) {
        wrongType(key, "list", *value);
    }
    return *value;
}

std::optional<Json> JsonRead::nullableObject(const Json &object, const char *key)
{
    const Json *value = find(object, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->is_object()) {
        wrongType(key, "object", *value);
    }
    // Copies the whole subtree into the optional, so the result stays usable after the source is
    // gone.
    return *value;
}

Json JsonWrite::stringList(const QStringList &list)
{
    // Starts as an array because a default value is null: an empty list is then written as [].
    Json array = Json::array();
    for (const QString &item : list) {
        array.push_back(item.toStdString());
    }
    return array;
}
