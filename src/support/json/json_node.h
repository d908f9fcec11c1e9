#pragma once

#include "support/json/json.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

class JsonDocumentData;

// A value of a parsed JsonDocument: the fast way to read a large message into records without
// building a JSON tree. Valid while its document lives. The nodes of one document are read on
// one thread at a time: the document remembers the members of the object read last.
//
// Reading is as strict as the tree readers in json.h, with the same error texts and paths.
// A key given twice reads as its last value, as the tree parser keeps it.
class JsonNode {
public:
    enum class Type { null, object, array, string, boolean, integer, unsignedInteger, real };

    Type type() const;
    bool isNull() const { return type() == Type::null; }
    bool isObject() const { return type() == Type::object; }
    bool isArray() const { return type() == Type::array; }
    bool isString() const { return type() == Type::string; }
    bool isBoolean() const { return type() == Type::boolean; }
    bool isNumber() const;
    // The name used in error messages: "null", "object", "list", "string", "Boolean", "number".
    std::string typeName() const;

    // The member `key` of an object, null values included; nothing when absent or not an object.
    std::optional<JsonNode> find(std::string_view key) const;

    std::string_view string() const;
    bool boolean() const;
    std::int64_t integer() const;
    std::uint64_t unsignedInteger() const;
    double real() const;
    // The shortest text that reads back as the number (for decimals given as numbers).
    std::string numberText() const;

    // The elements of a list, in order.
    class Elements;
    Elements elements() const;

    // The value as a JSON tree, for data read with the tree readers.
    Json toTree() const;

    // The storage of the parser's own element (a document pointer and a tape index).
    struct Storage {
        alignas(8) unsigned char bytes[16];
    };
    JsonNode(const Storage &storage, JsonDocumentData *document) : m_storage(storage), m_document(document) {}

private:
    Storage m_storage;
    JsonDocumentData *m_document;
};

class JsonNode::Elements {
public:
    class Iterator {
    public:
        Iterator(const Storage &storage, JsonDocumentData *document) : m_storage(storage), m_document(document) {}
        JsonNode operator*() const;
        Iterator &operator++();
        bool operator!=(const Iterator &other) const;

    private:
        Storage m_storage;
        JsonDocumentData *m_document;
    };

    Elements(Iterator begin, Iterator end, std::size_t size) : m_begin(begin), m_end(end), m_size(size) {}
    Iterator begin() const { return m_begin; }
    Iterator end() const { return m_end; }
    std::size_t size() const { return m_size; }

private:
    Iterator m_begin;
    Iterator m_end;
    std::size_t m_size;
};

// Parsed JSON text that JsonNodes read from.
class JsonDocument {
public:
    // Throws JsonDecodeError ("not JSON: ...") when the text is not JSON. The error names the
    // kind of fault, never the text read, which may hold a secret.
    static JsonDocument parse(const QByteArray &text);
    static JsonDocument parse(std::string_view text);

    JsonDocument(JsonDocument &&) noexcept;
    JsonDocument &operator=(JsonDocument &&) noexcept;
    ~JsonDocument();

    JsonNode root() const;

private:
    explicit JsonDocument(std::unique_ptr<JsonDocumentData> data);
    std::unique_ptr<JsonDocumentData> m_data;
    // The buffers of the thread's last document, for the next one.
    static thread_local std::unique_ptr<JsonDocumentData> s_spare;
};

// The strict readers of json.h, for nodes: the same readers with the same checks and error texts
// (support/json/json_read.cpp holds both).
namespace JsonRead {

// A record that reads nodes, read from a JSON tree that a caller already holds (through its
// text: for configuration and tools, not for messages).
template <class Record>
Record fromTree(const Json &tree)
{
    const JsonDocument document = JsonDocument::parse(JsonText::dumpUtf8(tree));
    return Record::fromJson(document.root());
}

const JsonNode &requireObject(const JsonNode &value);

QString requiredString(const JsonNode &object, const char *key);
QString stringOr(const JsonNode &object, const char *key, const QString &fallback = {});
std::optional<QString> nullableString(const JsonNode &object, const char *key);

// Integers are read from any JSON number and truncated towards zero.
qint64 requiredInt(const JsonNode &object, const char *key);
qint64 intOr(const JsonNode &object, const char *key, qint64 fallback = 0);
std::optional<qint64> nullableInt(const JsonNode &object, const char *key);
double doubleOr(const JsonNode &object, const char *key, double fallback = 0);
bool boolOr(const JsonNode &object, const char *key, bool fallback = false);
std::optional<bool> nullableBool(const JsonNode &object, const char *key);

// A decimal: null or missing gives 0; a number or decimal text gives its value.
Decimal decimalOr(const JsonNode &object, const char *key);
QStringList stringList(const JsonNode &object, const char *key);

// The object (list) under `key`; fails when missing or of another type.
JsonNode requiredObject(const JsonNode &object, const char *key);
JsonNode requiredArray(const JsonNode &object, const char *key);
std::optional<JsonNode> nullableObject(const JsonNode &object, const char *key);

// A member that is present and not null.
std::optional<JsonNode> presentMember(const JsonNode &object, const char *key);
[[noreturn]] void wrongType(const char *key, const char *expected, const JsonNode &value);

template <class F>
auto nullableModel(const JsonNode &object, const char *key, F &&reader) -> std::optional<decltype(reader(object))>
{
    const auto value = presentMember(object, key);
    if (!value) {
        return std::nullopt;
    }
    if (!value->isObject()) {
        wrongType(key, "object", *value);
    }
    return member(key, [&] { return reader(*value); });
}

template <class F>
auto requiredModel(const JsonNode &object, const char *key, F &&reader)
{
    const JsonNode value = requiredObject(object, key);
    return member(key, [&] { return reader(value); });
}

template <class F>
auto modelOr(const JsonNode &object, const char *key, F &&reader, decltype(reader(object)) fallback)
{
    auto value = nullableModel(object, key, std::forward<F>(reader));
    return value ? std::move(*value) : std::move(fallback);
}

// The list under `key` (missing or null: empty), each element read by `read`; an error in an
// element names its place, "key[index]".
template <class T, class F>
QList<T> listOf(const JsonNode &object, const char *key, F &&read)
{
    QList<T> result;
    const auto value = presentMember(object, key);
    if (!value) {
        return result;
    }
    if (!value->isArray()) {
        wrongType(key, "list", *value);
    }
    const JsonNode::Elements elements = value->elements();
    result.reserve(qsizetype(elements.size()));
    std::size_t index = 0;
    for (const JsonNode element : elements) {
        try {
            result.append(read(element));
        } catch (const JsonDecodeError &error) {
            throw error.within(std::string(key) + "[" + std::to_string(index) + "]");
        }
        ++index;
    }
    return result;
}

template <class F>
auto modelList(const JsonNode &object, const char *key, F &&reader) -> QList<decltype(reader(object))>
{
    return listOf<decltype(reader(object))>(object, key, [&reader](const JsonNode &element) {
        if (!element.isObject()) {
            throw JsonDecodeError({}, "expected object, got " + element.typeName());
        }
        return reader(element);
    });
}

} // namespace JsonRead
