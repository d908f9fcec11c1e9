/*
 * Turns requests and responses into text for logs, with secrets masked. Header texts come from
 * headerPairs, which masks each value before joining. JSON and form request bodies are masked from
 * their structure; raw and response bodies go through maskedText, which tries JSON, then form
 * fields, then a pattern over the plain text. The functions leave their arguments unchanged.
 */
#include "support/rest/http_log_text.h"

#include "support/json/json_serializable_model.h"

#include <QRegularExpression>

namespace {

// Lets form fields share the masking of JSON. A repeated name keeps its last value: a=1 and a=2
// give {"a":"2"}.
Json formAsJson(const HttpBody::FormFields &fields)
{
    Json json = Json::object();
    for (const auto &[name, value] : fields) {
        json[name.toStdString()] = value.toStdString();
    }
    return json;
}

// "a=1&password=x" style text: every pair has a name and the text holds no blanks or braces.
bool looksLikeForm(const QByteArray &text)
{
    if (text.isEmpty() || text.contains(' ') || text.contains('{') || text.contains('\n')) {
        return false;
    }
    for (const QByteArray &pair : text.split('&')) {
        // -1 means no equals sign and 0 an empty name, so "a=1&b", "=1" and "a=1&" are all not
        // forms.
        if (pair.indexOf('=') <= 0) {
            return false;
        }
    }
    return true;
}

// Expects text that looksLikeForm accepted, so each pair has an equals sign.
QString maskedForm(const QByteArray &text)
{
    QStringList pairs;
    for (const QByteArray &pair : text.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        const QByteArray name = pair.left(equals);
        // Decoded only for the lookup: "access%5Ftoken=x" is recognised as access_token, but its
        // name is written as it came.
        const std::string decodedName = QUrl::fromPercentEncoding(name).toStdString();
        if (JsonMask::isMaskedKey(decodedName)) {
            pairs.append(QString::fromLatin1(name) + QLatin1Char('=') + QLatin1String(HttpLogText::kMask));
        } else {
            pairs.append(QString::fromUtf8(pair));
        }
    }
    return pairs.join(QLatin1Char('&'));
}

} // namespace

bool HttpLogText::isSecretHeader(QByteArrayView name)
{
    return name.compare("Authorization", Qt::CaseInsensitive) == 0
        || name.compare("Proxy-Authorization", Qt::CaseInsensitive) == 0;
}

QList<QPair<QString, QString>> HttpLogText::headerPairs(const HttpHeaders &headers)
{
    QList<QPair<QString, QString>> pairs;
    // The first spelling and position of a name are kept: "Accept: a" and "accept: b" become
    // "Accept: a, b".
    for (const auto &[name, value] : headers) {
        const QString text = isSecretHeader(name) ? QString::fromLatin1(kMask) : QString::fromUtf8(value);
        bool merged = false;
        for (auto &pair : pairs) {
            if (pair.first.compare(QString::fromUtf8(name), Qt::CaseInsensitive) == 0) {
                pair.second += QStringLiteral(", ") + text;
                merged = true;
                break;
            }
        }
        if (!merged) {
            pairs.append({QString::fromUtf8(name), text});
        }
    }
    return pairs;
}

QString HttpLogText::target(const HttpRequestOptions &options)
{
    return QString::fromLatin1(options.method) + QLatin1Char(' ') + options.uriText();
}

QString HttpLogText::headers(const HttpHeaders &headers)
{
    QStringList lines;
    for (const auto &[name, value] : headerPairs(headers)) {
        lines.append(name + QStringLiteral(": ") + value);
    }
    return lines.join(QStringLiteral("; "));
}

QString HttpLogText::requestBody(const HttpBody &body)
{
    switch (body.kind()) {
    case HttpBody::Kind::None:
        return QStringLiteral("null");
    case HttpBody::Kind::Json:
        return JsonMask::maskedText(body.jsonDocument());
    case HttpBody::Kind::Form:
        return JsonMask::maskedText(formAsJson(body.formFields()));
    case HttpBody::Kind::Raw:
        // Raw bytes are judged by their content; the declared content type is not consulted.
        return maskedText(body.rawBytes());
    }
    return QStringLiteral("null");
}

QString HttpLogText::responseBody(const QByteArray &body)
{
    return maskedText(body);
}

QString HttpLogText::maskedText(const QByteArray &text)
{
    // Trimmed so that surrounding blanks don't hide the format; the fallback below shows the text
    // untrimmed.
    const QByteArray trimmed = text.trimmed();
    if (trimmed.startsWith('{') || trimmed.startsWith('[')) {
        try {
            return JsonMask::maskedText(JsonText::parse(trimmed));
        } catch (const JsonDecodeError &) {
            // Not JSON after all: shown as text below.
        }
    }
    if (looksLikeForm(trimmed)) {
        return maskedForm(trimmed);
    }
    // Broken JSON still hides its secrets: "key": "value" pairs of the secret keys.
    static const QRegularExpression secretPair(
        QStringLiteral(R"x(("(?:password|access_token|refresh_token|settings_pin)"\s*:\s*)"(?:[^"\\]|\\.)*")x"));
    QString shown = QString::fromUtf8(text);
    // Group 1 keeps the key and colon. An escaped quote counts as part of the value, so
    // "password": "x\"y" becomes "password": "***" with nothing left over.
    shown.replace(secretPair, QStringLiteral("\\1\"***\""));
    return shown;
}
