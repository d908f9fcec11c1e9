#pragma once

#include "support/json/json.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <optional>

// Header lines in the order they are set; names compare case-insensitively.
using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

namespace HttpHeaderList {
std::optional<QByteArray> value(const HttpHeaders &headers, QByteArrayView name);
void set(HttpHeaders &headers, const QByteArray &name, const QByteArray &value);
void remove(HttpHeaders &headers, QByteArrayView name);
} // namespace HttpHeaderList

// The body of a request: nothing, a JSON document, form fields (sent URL-encoded) or raw bytes.
class HttpBody {
public:
    enum class Kind { None, Json, Form, Raw };
    using FormFields = QList<QPair<QString, QString>>;

    static HttpBody none() { return {}; }
    static HttpBody json(Json document);
    static HttpBody form(FormFields fields);
    static HttpBody raw(QByteArray bytes, QByteArray contentType);

    Kind kind() const { return m_kind; }
    const Json &jsonDocument() const { return m_json; }
    const FormFields &formFields() const { return m_form; }
    const QByteArray &rawBytes() const { return m_raw; }

    // The bytes on the wire and their content type ("" without a body).
    QByteArray encoded() const;
    QByteArray contentType() const;

private:
    Kind m_kind = Kind::None;
    Json m_json;
    FormFields m_form;
    QByteArray m_raw;
    QByteArray m_rawContentType;
};

// Everything about one request that interceptors may read and change before it is sent.
class HttpRequestOptions {
public:
    QByteArray method = "GET";
    // Joined with `path` unless the path is a full URL.
    QString baseUrl;
    // The path after the base URL; callers percent-encode the values they put into it
    // (see encodeSegment).
    QString path;
    QList<QPair<QString, QString>> queryParameters;
    HttpHeaders headers;
    HttpBody body;
    // Flags of the request for the interceptors ("public", "ignoreTokenError", "not_auth").
    QVariantMap extra;

    // Base URL, path and query as one URL.
    QUrl uri() const;
    QString uriText() const;

    std::optional<QByteArray> header(QByteArrayView name) const { return HttpHeaderList::value(headers, name); }
    void setHeader(const QByteArray &name, const QByteArray &value) { HttpHeaderList::set(headers, name, value); }
    void removeHeader(QByteArrayView name) { HttpHeaderList::remove(headers, name); }

    // Whether the extra under `key` is the Boolean true.
    bool isExtraTrue(const QString &key) const;

    // One path segment with every character but the unreserved ones percent-encoded, so that a
    // value can never add segments, a query or a fragment to the path.
    static QString encodeSegment(const QString &value);
};
