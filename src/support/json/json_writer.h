#pragma once

#include "support/json/json.h"

#include <QByteArray>
#include <QStringEncoder>
#include <QStringView>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Decimal;

// Writes compact JSON text straight from records, in the order the calls come, without building
// a JSON tree. The text is the same as the tree's compact dump: strings keep non-ASCII characters
// as UTF-8 and escape quotes, backslashes and control characters.
//
//     JsonWriter out;
//     out.beginObject();
//     out.key("name").string(name);
//     out.endObject();
//     QByteArray text = out.take();
class JsonWriter {
public:
    JsonWriter();

    // A member's key: one of the program's own names, written as it is.
    JsonWriter &key(std::string_view name);

    void beginObject();
    void endObject();
    void beginArray();
    void endArray();

    void string(QStringView text);
    void utf8String(std::string_view text);
    void integer(std::int64_t value);
    void real(double value);
    void boolean(bool value);
    void null();
    // Exact plain text, as a string ("12.5").
    void decimal(const Decimal &value);
    void stringList(const QStringList &list);
    // A value that is already a tree.
    void tree(const Json &value);

    // A list of records, each written by its own writeJson(JsonWriter &).
    template <class T>
    void records(const QList<T> &list)
    {
        beginArray();
        for (const T &item : list) {
            item.writeJson(*this);
        }
        endArray();
    }

    QByteArray take();

private:
    // Before a value: a comma when it is not the first in its list.
    void separate();
    void appendEscaped(std::size_t from);

    std::string m_text;
    QStringEncoder m_encoder;
    // Per open object or list: whether it has a member yet.
    std::vector<bool> m_hasMember;
    bool m_afterKey = false;
};

namespace JsonWrite {
// The tree of a record that writes itself, for callers that change it as a tree.
template <class Record>
Json toTree(const Record &record)
{
    JsonWriter out;
    record.writeJson(out);
    return JsonText::parse(out.take());
}
} // namespace JsonWrite
