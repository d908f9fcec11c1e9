#pragma once

#include "support/rest/any_error.h"
#include "support/rest/request_exception.h"
#include "support/rest/request_failure_kind.h"

#include <QVariantMap>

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
    // The marks the interceptors left on the HTTP error of `errorApi` (HttpError::extra).
    QVariantMap errorMarks;
    // The user cancelled the progress overlay (`message` is then "Was Skip").
    bool isCancelled = false;
    // False only on success.
    bool isError = true;

    static ResponseDetails success(T value)
    {
        ResponseDetails details;
        details.data = std::move(value);
        details.isError = false;
        return details;
    }

    // How the request failed; nothing on success.
    std::optional<RequestFailureKind> failureKind() const
    {
        if (!isError) {
            return std::nullopt;
        }
        if (isCancelled) {
            return RequestFailureKind::Cancelled;
        }
        if (errorApi) {
            return errorApi->response().statusCode == 401 ? RequestFailureKind::Unauthorized : RequestFailureKind::HttpStatus;
        }
        if (errorNetwork) {
            return RequestFailureKind::Network;
        }
        return RequestFailureKind::Internal;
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
