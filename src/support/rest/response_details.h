#pragma once

#include "support/rest/any_error.h"
#include "support/rest/request_exception.h"

#include <optional>

// The outcome of one request: the decoded data on success, or what went wrong.
template <class T>
struct ResponseDetails {
    std::optional<T> data;
    // A failure without an HTTP response (connection, time-out, decoding).
    std::optional<AnyError> errorNetwork;
    // An internal failure, or a text such as "Was Skip".
    std::optional<AnyError> message;
    // An HTTP error response.
    std::optional<RequestException> errorApi;
    // False only on success.
    bool isError = true;

    static ResponseDetails success(T value)
    {
        ResponseDetails details;
        details.data = std::move(value);
        details.isError = false;
        return details;
    }

    // The error a caller completes with: errorApi, else errorNetwork, else message.
    std::optional<AnyError> failure() const
    {
        if (errorApi) {
            return AnyError::from(*errorApi);
        }
        if (errorNetwork) {
            return errorNetwork;
        }
        return message;
    }

    // For log lines; the data itself is left out.
    QString toString() const
    {
        auto text = [](const std::optional<AnyError> &error) { return error ? error->toString() : QStringLiteral("null"); };
        return QStringLiteral("ResponseDetails isError[") + (isError ? QStringLiteral("true") : QStringLiteral("false"))
            + QStringLiteral("] errorApi[") + (errorApi ? errorApi->toString() : QStringLiteral("null"))
            + QStringLiteral("] errorNetwork[") + text(errorNetwork) + QStringLiteral("] message[") + text(message)
            + QLatin1Char(']');
    }
};
