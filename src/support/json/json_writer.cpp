/*
 * Appends compact JSON to one string as the calls come, placing commas from a stack with one flag
 * per open object or list. Keys and values pass through separate(), and a key makes the value
 * after it skip the comma. The caller must nest the calls properly and give a key before each
 * value in an object. take() hands out the text and resets the state, so a writer can be used
 * again.
 */
#include "support/json/json_writer.h"

#include "support/decimal/decimal.h"

#include <charconv>
#include <cstring>

// The encoder is stateless so that half a surrogate pair at the end of one string is not carried
// into the next.
JsonWriter::JsonWriter()
    : m_encoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless)
{
    m_text.reserve(4096);
}

void JsonWriter::separate()
{
    // The key has already placed the comma and marked the member: in {"a":1,"b":2} the comma comes
    // from key("b"), and the 2 adds none.
    if (m_afterKey) {
        m_afterKey = false;
        return;
    }
    if (!m_hasMember.empty()) {
        if (m_hasMember.back()) {
            m_text += ',';
        }
        m_hasMember.back() = true;
    }
}

JsonWriter &JsonWriter::key(std::string_view name)
{
    separate();
    m_text += '"';
    m_text.append(name);
    m_text.append("\":", 2);
    m_afterKey = true;
    return *this;
}

void JsonWriter::beginObject()
{
    separate();
    m_text += '{';
    m_hasMember.push_back(false);
}

void JsonWriter::endObject()
{
    // The enclosing level was marked when this object began, so a value that follows gets its
    // comma.
    m_hasMember.pop_back();
    m_text += '}';
}

void JsonWriter::beginArray()
{
    separate();
    m_text += '[';
    m_hasMember.push_back(false);
}

void JsonWriter::endArray()
{
    m_hasMember.pop_back();
    m_text += ']';
}

void JsonWriter::string(QStringView text)
{
    separate();
    m_text += '"';
    const std::size_t start = m_text.size();
    // requiredSpace() is an upper bound: the text grows to it, is encoded in place, and is then
    // cut back to the end the encoder returns.
    m_text.resize(start + std::size_t(m_encoder.requiredSpace(text.size())));
    const char *end = m_encoder.appendToBuffer(m_text.data() + start, text);
    m_text.resize(std::size_t(end - m_text.data()));
    appendEscaped(start);
    m_text += '"';
}

// The text must already be UTF-8, as its bytes are copied without conversion.
void JsonWriter::utf8String(std::string_view text)
{
    separate();
    m_text += '"';
    const std::size_t start = m_text.size();
    m_text.append(text);
    appendEscaped(start);
    m_text += '"';
}

// Escapes, in place, the text appended from `from` on. Most text has nothing to escape and is
// left as it is after one pass.
void JsonWriter::appendEscaped(std::size_t from)
{
    const auto needsEscape = [](unsigned char c) { return c < 0x20 || c == '"' || c == '\\'; };
    const char *const data = m_text.data();
    const std::size_t size = m_text.size();
    std::size_t first = from;
    // Eight bytes at a time while none of them can need escaping.
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    const auto hasZeroByte = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
    while (first + 8 <= size) {
        std::uint64_t word;
        std::memcpy(&word, data + first, sizeof word);
        // Sets the top bit of each byte below 0x20: 0x1F - 0x20 borrows and sets it, 0x41 - 0x20 =
        // 0x21 does not, and ~word rules out bytes from 0x80 up. A borrow can also mark the byte
        // above a real hit, which is harmless, as the byte loop below finds the exact place.
        const std::uint64_t control = (word - 0x20 * ones) & ~word & highs;
        // The XOR turns a byte equal to the wanted character into zero, which is what
        // hasZeroByte() detects.
        if (control | hasZeroByte(word ^ ('"' * ones)) | hasZeroByte(word ^ ('\\' * ones))) {
            break;
        }
        first += 8;
    }
    while (first < size && !needsEscape(static_cast<unsigned char>(data[first]))) {
        ++first;
    }
    if (first == size) {
        return;
    }
    // Escapes make the text longer, so the tail is copied out before it is written again over its
    // old place.
    const std::string rest = m_text.substr(first);
    m_text.resize(first);
    static const char hex[] = "0123456789abcdef";
    for (const char ch : rest) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            m_text.append("\\\"", 2);
            break;
        case '\\':
            m_text.append("\\\\", 2);
            break;
        case '\b':
            m_text.append("\\b", 2);
            break;
        case '\f':
            m_text.append("\\f", 2);
            break;
        case '\n':
            m_text.append("\\n", 2);
            break;
        case '\r':
            m_text.append("\\r", 2);
            break;
        case '\t':
            m_text.append("\\t", 2);
            break;
        default:
            if (c < 0x20) {
                const char escaped[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
                m_text.append(escaped, sizeof escaped);
            } else {
                m_text += ch;
            }
        }
    }
}

void JsonWriter::integer(std::int64_t value)
{
    separate();
    char text[24];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    m_text.append(text, std::size_t(end - text));
}

void JsonWriter::real(double value)
{
    // Rare in records: written as the tree writes numbers, so both give the same text.
    tree(Json(value));
}

void JsonWriter::boolean(bool value)
{
    separate();
    m_text.append(value ? "true" : "false");
}

void JsonWriter::null()
{
    separate();
    m_text.append("null", 4);
}

void JsonWriter::decimal(const Decimal &value)
{
    // Digits, a sign and a point: nothing to escape.
    separate();
    m_text += '"';
    m_text.append(value.toStdString());
    m_text += '"';
}

void JsonWriter::stringList(const QStringList &list)
{
    beginArray();
    for (const QString &item : list) {
        string(item);
    }
    endArray();
}

void JsonWriter::tree(const Json &value)
{
    // real() relies on this call; a second one there would add a stray comma.
    separate();
    // Invalid UTF-8 in a string is replaced by U+FFFD, where the default handler would throw.
    m_text.append(value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

QByteArray JsonWriter::take()
{
    m_hasMember.clear();
    m_afterKey = false;
    // The bytes are copied out, so m_text keeps its buffer for the next text.
    const QByteArray text(m_text.data(), qsizetype(m_text.size()));
    m_text.clear();
    return text;
}
