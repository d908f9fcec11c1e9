/*
 * Gives a failed request a readable text, built once from its type and message when the error is
 * constructed. The type names in that text can also be asked for on their own, with or without an
 * error object.
 */
#include "support/rest/http_error.h"

HttpError::HttpError(Type type, HttpRequestOptions request, QString message, std::optional<HttpResponse> response)
    : m_type(type), m_request(std::move(request)), m_message(std::move(message)), m_response(std::move(response))
{
    // Rendered here because what() is noexcept and returns a pointer into this string. The members
    // toString() reads are already initialised at this point.
    m_what = toString().toStdString();
}

std::optional<int> HttpError::statusCode() const
{
    if (!m_response) {
        return std::nullopt;
    }
    return m_response->statusCode;
}

QString HttpError::typeName() const
{
    return typeName(m_type);
}

QString HttpError::typeName(Type type)
{
    switch (type) {
    case Type::ConnectionTimeout:
        return QStringLiteral("connectionTimeout");
    case Type::SendTimeout:
        return QStringLiteral("sendTimeout");
    case Type::ReceiveTimeout:
        return QStringLiteral("receiveTimeout");
    case Type::BadResponse:
        return QStringLiteral("badResponse");
    case Type::Cancel:
        return QStringLiteral("cancel");
    case Type::ConnectionError:
        return QStringLiteral("connectionError");
    case Type::InvalidUrl:
        return QStringLiteral("invalidUrl");
    case Type::Unknown:
        return QStringLiteral("unknown");
    }
    // Reached only by a value outside the enumeration.
    return QStringLiteral("unknown");
}

QString HttpError::toString() const
{
    return QStringLiteral("HttpError [%1]: %2").arg(typeName(), m_message);
}
