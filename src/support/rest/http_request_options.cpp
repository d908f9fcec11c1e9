/*
 * Holds the rules by which a request's parts become what is sent. HttpBody is built by a factory
 * that sets its kind, and that kind alone decides which member encoded() and contentType() read.
 * HttpHeaderList searches the header list in order, ignoring case. HttpRequestOptions joins base
 * URL, path and query each time uri() is called, so changes made by interceptors take effect in
 * the next call.
 */
#include "support/rest/http_request_options.h"

namespace {

QByteArray formEncoded(const HttpBody::FormFields &fields)
{
    QByteArray text;
    for (const auto &[name, value] : fields) {
        if (!text.isEmpty()) {
            text += '&';
        }
        // Both sides are encoded so that separators inside a value cannot split it: the field "a
        // b" with the value "1&2" becomes a%20b=1%262.
        text += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return text;
}

} // namespace

std::optional<QByteArray> HttpHeaderList::value(const HttpHeaders &headers, QByteArrayView name)
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return std::nullopt;
}

// Changes the first header of that name in place, keeping its position and spelling, and appends a
// new one only when none matches.
void HttpHeaderList::set(HttpHeaders &headers, const QByteArray &name, const QByteArray &value)
{
    for (auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    }
    headers.append({name, value});
}

void HttpHeaderList::remove(HttpHeaders &headers, QByteArrayView name)
{
    headers.removeIf([name](const auto &header) { return header.first.compare(name, Qt::CaseInsensitive) == 0; });
}

HttpBody HttpBody::json(Json document)
{
    HttpBody body;
    body.m_kind = Kind::Json;
    body.m_json = std::move(document);
    return body;
}

HttpBody HttpBody::form(FormFields fields)
{
    HttpBody body;
    body.m_kind = Kind::Form;
    body.m_form = std::move(fields);
    return body;
}

HttpBody HttpBody::raw(QByteArray bytes, QByteArray contentType)
{
    HttpBody body;
    body.m_kind = Kind::Raw;
    body.m_raw = std::move(bytes);
    body.m_rawContentType = std::move(contentType);
    return body;
}

QByteArray HttpBody::encoded() const
{
    switch (m_kind) {
    case Kind::None:
        return {};
    case Kind::Json:
        return JsonText::dumpUtf8(m_json);
    case Kind::Form:
        return formEncoded(m_form);
    case Kind::Raw:
        return m_raw;
    }
    return {};
}

QByteArray HttpBody::contentType() const
{
    switch (m_kind) {
    case Kind::None:
        return {};
    case Kind::Json:
        return QByteArrayLiteral("application/json");
    case Kind::Form:
        return QByteArrayLiteral("application/x-www-form-urlencoded");
    case Kind::Raw:
        return m_rawContentType;
    }
    return {};
}

QUrl HttpRequestOptions::uri() const
{
    QString text;
    // A path that is already a full URL replaces the base URL altogether.
    if (path.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        || path.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        text = path;
    } else {
        text = baseUrl;
        if (!text.isEmpty() && !path.isEmpty()) {
            // Leaves exactly one slash at the joint: "base/" with "/x" loses one, "base" with "x"
            // gains one, and both give "base/x". If either side is empty, no slash is added or
            // removed.
            const bool baseSlash = text.endsWith(QLatin1Char('/'));
            const bool pathSlash = path.startsWith(QLatin1Char('/'));
            if (baseSlash && pathSlash) {
                text.chop(1);
            } else if (!baseSlash && !pathSlash) {
                text += QLatin1Char('/');
            }
        }
        text += path;
    }
    QUrl url(text, QUrl::TolerantMode);
    // Without parameters, a query already written in the path stays; with them, setQuery replaces
    // it.
    if (!queryParameters.isEmpty()) {
        QByteArray query;
        for (const auto &[name, value] : queryParameters) {
            if (!query.isEmpty()) {
                query += '&';
            }
            query += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
        }
        // The text is percent-encoded already, so it is passed as encoded input; decoded mode
        // would escape each percent sign again.
        url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    }
    return url;
}

QString HttpRequestOptions::uriText() const
{
    return uri().toString(QUrl::FullyEncoded);
}

bool HttpRequestOptions::isExtraTrue(const QString &key) const
{
    const auto it = extra.constFind(key);
    // The type is checked first because toBool() also converts other types: the number 1 or the
    // string "true" does not count.
    return it != extra.constEnd() && it->typeId() == QMetaType::Bool && it->toBool();
}

QString HttpRequestOptions::encodeSegment(const QString &value)
{
    // For example "a/b?c" becomes "a%2Fb%3Fc"; the result is pure ASCII, so Latin-1 loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(value));
}
