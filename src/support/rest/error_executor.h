#pragma once

#include "support/rest/any_error.h"
#include "support/rest/request_exception.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// One error handler of a request. Only `forCode` and `isDefault` take part in choosing it; the
// other filters and texts are carried for the handler's owner and printed.
template <class E>
struct ErrorExecutor {
    // Only API errors with this HTTP status match.
    std::optional<int> forCode;
    std::optional<QString> forKey;
    std::optional<QString> forKeyPart;
    std::optional<QString> forApiData;
    std::optional<QString> forApiDataPart;
    std::optional<QString> displayText;
    std::function<QString()> displayTextProvider;
    bool isDefault = false;
    std::function<void(const E &)> handler;

    QString toString(const QString &typeName) const
    {
        auto text = [](const std::optional<QString> &value) { return value.value_or(QStringLiteral("null")); };
        return QStringLiteral("ErrorExecutor<") + typeName + QStringLiteral("> forCode[")
            + (forCode ? QString::number(*forCode) : QStringLiteral("null")) + QStringLiteral("] forKey[") + text(forKey)
            + QStringLiteral("] forKeyPart[") + text(forKeyPart) + QStringLiteral("] forApiData[") + text(forApiData)
            + QStringLiteral("] forApiDataPart[") + text(forApiDataPart) + QStringLiteral("] displayText[")
            + text(displayText) + QStringLiteral("] displayTextProvider[")
            + (displayTextProvider ? QStringLiteral("set") : QStringLiteral("null")) + QStringLiteral("] isDefault[")
            + (isDefault ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral("] handler[")
            + (handler ? QStringLiteral("set") : QStringLiteral("null")) + QLatin1Char(']');
    }
};

namespace ErrorExecutors {

inline std::optional<int> statusOf(const RequestException &error)
{
    return error.response().statusCode;
}

inline std::optional<int> statusOf(const AnyError &error)
{
    if (const auto *api = error.as<RequestException>()) {
        return api->response().statusCode;
    }
    return std::nullopt;
}

// Runs the executors that take `error`: first the non-default ones in registration order, and
// only when none of them took it, the default ones. An executor takes the error when its
// `isDefault` matches the pass and, for an API error, its `forCode` is unset or equals the
// status. `guard` calls a handler (so that a failing handler cannot stop the others). Returns
// whether any executor took the error.
template <class E>
bool run(const QList<ErrorExecutor<E>> &executors, const E &error, const std::function<void(std::function<void()>)> &guard)
{
    const std::optional<int> status = statusOf(error);
    for (const bool defaultPass : {false, true}) {
        bool taken = false;
        for (const auto &executor : executors) {
            if (executor.isDefault != defaultPass) {
                continue;
            }
            if (executor.forCode && status && *executor.forCode != *status) {
                continue;
            }
            taken = true;
            if (executor.handler) {
                guard([&] { executor.handler(error); });
            }
        }
        if (taken) {
            return true;
        }
    }
    return false;
}

} // namespace ErrorExecutors
