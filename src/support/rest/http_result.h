#pragma once

#include "support/rest/http_error.h"

#include <variant>

// The end of a request as a value: the response, or the error it failed with.
class HttpResult {
public:
    // What a result is before it is set: an unknown error.
    HttpResult() : m_value(HttpError(HttpError::Type::Unknown, {}, QStringLiteral("no result"))) {}
    HttpResult(HttpResponse response) : m_value(std::move(response)) {}
    HttpResult(HttpError error) : m_value(std::move(error)) {}

    bool isResponse() const { return std::holds_alternative<HttpResponse>(m_value); }
    const HttpResponse &response() const { return std::get<HttpResponse>(m_value); }
    const HttpError &error() const { return std::get<HttpError>(m_value); }
    HttpError &error() { return std::get<HttpError>(m_value); }

private:
    std::variant<HttpResponse, HttpError> m_value;
};
