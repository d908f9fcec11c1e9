#pragma once

#include "support/rest/http_response.h"

#include <exception>
#include <optional>
#include <string>

// A request that did not end in a successful response: no answer (connection, time-out,
// a URL that cannot be sent) or an answer with a status outside 200-299 (`BadResponse`, which
// carries the response).
class HttpError : public std::exception {
public:
    enum class Type { ConnectionTimeout, SendTimeout, ReceiveTimeout, BadResponse, Cancel, ConnectionError, InvalidUrl, Unknown };

    HttpError(Type type, HttpRequestOptions request, QString message, std::optional<HttpResponse> response = std::nullopt);

    Type type() const { return m_type; }
    const HttpRequestOptions &request() const { return m_request; }
    const std::optional<HttpResponse> &response() const { return m_response; }
    const QString &message() const { return m_message; }
    // The status of the response; nothing without one.
    std::optional<int> statusCode() const;

    // Marks that interceptors leave for the ones after them and for the request's caller.
    QVariantMap &extra() { return m_extra; }
    const QVariantMap &extra() const { return m_extra; }

    // "connectionTimeout", "badResponse", ...
    QString typeName() const;
    static QString typeName(Type type);
    // "HttpError [<type>]: <message>"
    QString toString() const;
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    Type m_type;
    HttpRequestOptions m_request;
    QString m_message;
    std::optional<HttpResponse> m_response;
    QVariantMap m_extra;
    std::string m_what;
};
