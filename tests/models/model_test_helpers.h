#pragma once

#include "support/json/json.h"
#include "support/json/json_node.h"
#include "support/json/json_writer.h"
#include "test_support.h"

#include <QString>
#include <QtTest>

#include <functional>

// A fixture of tests/data/models as JSON.
inline Json modelFixture(const QString &name)
{
    return JsonText::parse(readTestData(QStringLiteral("models/") + name));
}

inline QString jsonText(const Json &json)
{
    return JsonText::dump(json);
}

inline Json jsonOf(const QByteArray &text)
{
    return JsonText::parse(text);
}

// A record read from JSON text by its own reader.
template <class T>
T recordOf(const QByteArray &text)
{
    const JsonDocument document = JsonDocument::parse(text);
    return T::fromJson(document.root());
}

// The JSON text a record writes.
template <class T>
QString writtenText(const T &record)
{
    JsonWriter out;
    record.writeJson(out);
    return QString::fromUtf8(out.take());
}

// `document` with the value at `pointer` replaced by the JSON text `replacement`, or removed
// when `replacement` is empty.
inline Json patched(Json document, const QByteArray &pointer, const QByteArray &replacement)
{
    const Json::json_pointer at(pointer.toStdString());
    if (replacement.isEmpty()) {
        document.at(at.parent_pointer()).erase(at.back());
    } else {
        document[at] = JsonText::parse(replacement);
    }
    return document;
}

// The path of the JsonDecodeError that `read` throws; a failed check when it reads.
inline QString decodeErrorPath(const std::function<void()> &read)
{
    try {
        read();
    } catch (const JsonDecodeError &error) {
        return QString::fromStdString(error.path());
    }
    return QStringLiteral("<read without error>");
}
