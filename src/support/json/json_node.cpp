/*
 * Reads JSON text with simdjson and hands its values out as small copyable nodes that store
 * simdjson's own types as raw bytes, so the header does without them. Parsing fills a heap-held
 * JsonDocumentData, and its root node leads to the rest through member lookup and list iteration.
 * Nodes and iterators carry an unowned pointer to that data, because lookups go through the one
 * member cache it holds. When a document is destroyed, its data may stay behind as the thread's
 * spare, and a later parse on that thread writes over it.
 */
#include "support/json/json_node.h"

#include <simdjson.h>

#include <charconv>
#include <cstring>
#include <type_traits>

namespace dom = simdjson::dom;

// A parsed document and the members of the object read last: a record reads its members one
// after another, and each lookup would otherwise walk the whole object again.
class JsonDocumentData {
public:
    // Elements hold the address of this object, so it must stay in place while nodes exist. Moving
    // a JsonDocument moves only the pointer to the data, which keeps its nodes valid.
    dom::document document;
    dom::element root;

    struct Member {
        std::string_view key;
        dom::element value;
    };
    // The members of `object` (which `storage` holds), in order.
    const std::vector<Member> &membersOf(const dom::object &object, const JsonNode::Storage &storage)
    {
        // The storage bytes identify the object: same document, same position. Only one object is
        // remembered, so reading a parent, its child and the parent again walks the parent twice.
        // A refill also invalidates the contents of the list returned before.
        if (!m_hasMembers || std::memcmp(storage.bytes, m_membersOf.bytes, sizeof storage.bytes) != 0) {
            m_members.clear();
            for (auto field = object.begin(); field != object.end(); ++field) {
                m_members.push_back(Member{field.key(), field.value()});
            }
            m_membersOf = storage;
            m_hasMembers = true;
        }
        return m_members;
    }
    // Must run before the data takes a new text: the new root can have the same bytes as the old
    // one, and find would then answer with members of the earlier text.
    void forgetMembers() { m_hasMembers = false; }

private:
    std::vector<Member> m_members;
    JsonNode::Storage m_membersOf{};
    bool m_hasMembers = false;
};

namespace {

// pack and unpack copy raw bytes, which works only for trivially copyable types that fit the
// storage; a simdjson type that is neither stops the build here.
static_assert(sizeof(dom::element) <= sizeof(JsonNode::Storage) && std::is_trivially_copyable_v<dom::element>);
static_assert(sizeof(dom::array::iterator) <= sizeof(JsonNode::Storage)
              && std::is_trivially_copyable_v<dom::array::iterator>);

// The storage carries no type tag, so T must be the type that was packed: an element for a node,
// an array iterator for an Iterator.
template <class T>
T unpack(const JsonNode::Storage &storage)
{
    T value;
    std::memcpy(static_cast<void *>(&value), storage.bytes, sizeof(T));
    return value;
}

// Starts from zeros so that bytes T does not fill compare equal in membersOf.
template <class T>
JsonNode::Storage pack(const T &value)
{
    JsonNode::Storage storage{};
    std::memcpy(storage.bytes, static_cast<const void *>(&value), sizeof(T));
    return storage;
}

JsonNode nodeOf(const dom::element &element, JsonDocumentData *document)
{
    return JsonNode(pack(element), document);
}

// What went wrong, in words that do not quote the text.
std::string faultOf(simdjson::error_code code)
{
    switch (code) {
    case simdjson::EMPTY:
        return "empty text";
    case simdjson::NUMBER_ERROR:
        return "a number out of range";
    case simdjson::STRING_ERROR:
    case simdjson::UNESCAPED_CHARS:
    case simdjson::UNCLOSED_STRING:
        return "a bad string";
    case simdjson::UTF8_ERROR:
        return "not UTF-8";
    case simdjson::DEPTH_ERROR:
        return "nested too deep";
    case simdjson::CAPACITY:
    case simdjson::MEMALLOC:
        return "too large";
    default:
        return "syntax error";
    }
}

// Recurses once per nesting level, which the parser's depth limit bounds. Strings are copied, so
// the tree may outlive the document.
Json treeOf(const dom::element &element)
{
    switch (element.type()) {
    case dom::element_type::OBJECT: {
        Json object(Json::value_t::object);
        for (const dom::key_value_pair field : dom::object(element)) {
            // A repeated key keeps its first place and takes its last value, as the tree parser does.
            object[std::string(field.key)] = treeOf(field.value);
        }
        return object;
    }
    case dom::element_type::ARRAY: {
        Json array = Json::array();
        for (const dom::element item : dom::array(element)) {
            array.push_back(treeOf(item));
        }
        return array;
    }
    case dom::element_type::STRING:
        return Json(std::string(std::string_view(element)));
    case dom::element_type::INT64:
        return Json(std::int64_t(element));
    case dom::element_type::UINT64:
        return Json(std::uint64_t(element));
    case dom::element_type::DOUBLE:
        return Json(double(element));
    case dom::element_type::BOOL:
        return Json(bool(element));
    case dom::element_type::NULL_VALUE:
        break;
    }
    return Json(nullptr);
}

} // namespace

JsonNode::Type JsonNode::type() const
{
    switch (unpack<dom::element>(m_storage).type()) {
    case dom::element_type::OBJECT:
        return Type::object;
    case dom::element_type::ARRAY:
        return Type::array;
    case dom::element_type::STRING:
        return Type::string;
    case dom::element_type::INT64:
        return Type::integer;
    // simdjson reports an integer as unsigned only above the signed range: 9223372036854775807 is
    // INT64, 9223372036854775808 is UINT64.
    case dom::element_type::UINT64:
        return Type::unsignedInteger;
    case dom::element_type::DOUBLE:
        return Type::real;
    case dom::element_type::BOOL:
        return Type::boolean;
    case dom::element_type::NULL_VALUE:
        break;
    }
    return Type::null;
}

bool JsonNode::isNumber() const
{
    const Type kind = type();
    return kind == Type::integer || kind == Type::unsignedInteger || kind == Type::real;
}

std::string JsonNode::typeName() const
{
    switch (type()) {
    case Type::null:
        return "null";
    case Type::object:
        return "object";
    case Type::array:
        return "list";
    case Type::string:
        return "string";
    case Type::boolean:
        return "Boolean";
    case Type::integer:
    case Type::unsignedInteger:
    case Type::real:
        break;
    }
    return "number";
}

// For {"a":1,"a":null}, looking up "a" gives a null node, neither 1 nor nothing.
std::optional<JsonNode> JsonNode::find(std::string_view key) const
{
    const dom::element element = unpack<dom::element>(m_storage);
    if (element.type() != dom::element_type::OBJECT) {
        return std::nullopt;
    }
    const auto &members = m_document->membersOf(dom::object(element), m_storage);
    // From the end: a key given twice reads as its last value.
    for (auto member = members.rbegin(); member != members.rend(); ++member) {
        if (member->key == key) {
            return nodeOf(member->value, m_document);
        }
    }
    return std::nullopt;
}

// The view points into the document's buffers and must not outlive it. On a value of another type
// simdjson throws its own error, not JsonDecodeError, so check the type first.
std::string_view JsonNode::string() const
{
    return std::string_view(unpack<dom::element>(m_storage));
}

bool JsonNode::boolean() const
{
    return bool(unpack<dom::element>(m_storage));
}

// Does not truncate: a real, or an unsigned value above the signed range, makes simdjson throw.
std::int64_t JsonNode::integer() const
{
    return std::int64_t(unpack<dom::element>(m_storage));
}

std::uint64_t JsonNode::unsignedInteger() const
{
    return std::uint64_t(unpack<dom::element>(m_storage));
}

double JsonNode::real() const
{
    // Any number, as a double.
    return double(unpack<dom::element>(m_storage));
}

// Integers skip the double, which would turn 9007199254740993 into 9007199254740992.
std::string JsonNode::numberText() const
{
    switch (type()) {
    case Type::integer:
        return std::to_string(integer());
    case Type::unsignedInteger:
        return std::to_string(unsignedInteger());
    default:
        break;
    }
    // The shortest form of a double takes at most 24 characters, so the buffer suffices. It may
    // have an exponent: 1e30 gives "1e+30".
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, real()).ptr;
    return std::string(text, end);
}

// simdjson's count saturates at 16777215, so treat the size as a hint for reserving and let the
// iterators decide where the list ends.
JsonNode::Elements JsonNode::elements() const
{
    const dom::array array(unpack<dom::element>(m_storage));
    return Elements(Elements::Iterator(pack(array.begin()), m_document), Elements::Iterator(pack(array.end()), m_document),
                    array.size());
}

Json JsonNode::toTree() const
{
    return treeOf(unpack<dom::element>(m_storage));
}

JsonNode JsonNode::Elements::Iterator::operator*() const
{
    return nodeOf(*unpack<dom::array::iterator>(m_storage), m_document);
}

JsonNode::Elements::Iterator &JsonNode::Elements::Iterator::operator++()
{
    // unpack returns a copy, so the advanced position has to be packed back.
    auto it = unpack<dom::array::iterator>(m_storage);
    ++it;
    m_storage = pack(it);
    return *this;
}

// Meaningful only between iterators of the same list.
bool JsonNode::Elements::Iterator::operator!=(const Iterator &other) const
{
    return unpack<dom::array::iterator>(m_storage) != unpack<dom::array::iterator>(other.m_storage);
}

thread_local std::unique_ptr<JsonDocumentData> JsonDocument::s_spare;

JsonDocument::JsonDocument(std::unique_ptr<JsonDocumentData> data) : m_data(std::move(data)) {}
JsonDocument::JsonDocument(JsonDocument &&) noexcept = default;
// The data held before is freed, not kept as the spare, and its nodes become invalid.
JsonDocument &JsonDocument::operator=(JsonDocument &&) noexcept = default;
JsonDocument::~JsonDocument()
{
    // A moved-from document has no data to leave. If a spare is already there, this document's
    // data is freed normally.
    if (m_data && !s_spare) {
        s_spare = std::move(m_data);
    }
}

JsonDocument JsonDocument::parse(const QByteArray &text)
{
    return parse(std::string_view(text.constData(), std::size_t(text.size())));
}

JsonDocument JsonDocument::parse(std::string_view text)
{
    // The parser's working buffers are kept per thread and reused. The parsed values live in
    // the document, whose buffers the last document of the thread leaves for the next.
    thread_local dom::parser parser;
    // Taking the spare empties the slot, so a second document parsed while this one lives gets its
    // own data.
    std::unique_ptr<JsonDocumentData> data = s_spare ? std::move(s_spare) : std::make_unique<JsonDocumentData>();
    data->forgetMembers();
    const auto result = parser.parse_into_document(data->document, text.data(), text.size());
    if (result.error()) {
        // A failed parse returns the buffers for the next attempt.
        s_spare = std::move(data);
        throw JsonDecodeError({}, "not JSON: " + faultOf(result.error()));
    }
    data->root = result.value_unsafe();
    return JsonDocument(std::move(data));
}

// Must not be called on a moved-from document, whose data pointer is null.
JsonNode JsonDocument::root() const
{
    return nodeOf(m_data->root, m_data.get());
}
