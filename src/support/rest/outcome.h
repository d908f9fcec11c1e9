#pragma once

#include "support/rest/any_error.h"
#include "support/rest/request_failure_kind.h"

#include <optional>
#include <utility>

// What an asynchronous operation of a service completes with: its value, or the error it
// failed with. Services return it instead of throwing.
template <class T>
class Outcome {
public:
    // A failure that names no cause (what an outcome is before it is set).
    Outcome() = default;

    static Outcome success(T value)
    {
        Outcome outcome;
        outcome.m_value = std::move(value);
        return outcome;
    }
    static Outcome failure(AnyError error)
    {
        Outcome outcome;
        outcome.m_error = std::move(error);
        return outcome;
    }
    // The failure of a backend request, with how it failed (nothing: not a request's failure).
    static Outcome failure(AnyError error, std::optional<RequestFailureKind> kind)
    {
        Outcome outcome = failure(std::move(error));
        outcome.m_requestFailure = kind;
        return outcome;
    }

    bool isSuccess() const { return m_value.has_value(); }
    const T &value() const { return *m_value; }
    T &value() { return *m_value; }
    const AnyError &error() const
    {
        static const AnyError none = AnyError::fromText(QStringLiteral("no outcome"));
        return m_error ? *m_error : none;
    }

    // How the backend request that this outcome passes on failed; nothing on success and for
    // a failure that is no request's. A caller that shows failures chooses by it.
    std::optional<RequestFailureKind> requestFailure() const { return m_requestFailure; }

private:
    std::optional<T> m_value;
    std::optional<AnyError> m_error;
    std::optional<RequestFailureKind> m_requestFailure;
};
