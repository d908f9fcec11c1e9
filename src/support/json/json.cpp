#include "support/json/json.h"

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

Json JsonWrite::stringList(const QStringList &list)
{
    // Starts as an array because a default value is null: an empty list is then written as [].
    Json array = Json::array();
    for (const QString &item : list) {
        array.push_back(item.toStdString());
    }
    return array;
}
