/*
 * Builds the exception's one-line description from the display text and key; the response itself
 * is left out of it.
 */
#include "support/rest/request_exception.h"

RequestException::RequestException(HttpResponse response, QString displayText, std::optional<QString> key)
    : m_response(std::move(response)), m_displayText(std::move(displayText)), m_key(std::move(key))
{
    // what() returns a pointer into this string, so the text is built once and kept as long as the
    // exception.
    m_what = toString().toStdString();
}

QString RequestException::toString() const
{
    return QStringLiteral("RequestException displayText[") + m_displayText + QStringLiteral("] key[")
        + m_key.value_or(QStringLiteral("null")) + QLatin1Char(']');
}
