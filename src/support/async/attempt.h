#pragma once

#include "support/rest/any_error.h"
#include "support/rest/outcome.h"

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QFuture>

#include <optional>

// How an awaited task ended, for code that goes on after a failure (logs it, reports it, hands
// it on) rather than letting it propagate. A coroutine cannot co_await inside a catch block;
// with this it need not catch at all:
//
//     const std::optional<AnyError> failure = co_await attempt(channel->declareQueuePassive(queue));
//     const Outcome<Consumer> consumer = co_await attempt(channel->consume(queue, tag));
//
// The error keeps the exception (AnyError::exception()), so it can still be rethrown or handed on.
template <class T>
QCoro::Task<Outcome<T>> attempt(QCoro::Task<T> task)
{
    std::exception_ptr failure;
    try {
        T value = co_await task;
        co_return Outcome<T>::success(std::move(value));
    } catch (...) {
        failure = std::current_exception();
    }
    co_return Outcome<T>::failure(AnyError::fromException(failure));
}

// A task that ends in an Outcome already: what it throws becomes the outcome's failure.
template <class T>
QCoro::Task<Outcome<T>> attempt(QCoro::Task<Outcome<T>> task)
{
    std::exception_ptr failure;
    try {
        Outcome<T> outcome = co_await task;
        co_return outcome;
    } catch (...) {
        failure = std::current_exception();
    }
    co_return Outcome<T>::failure(AnyError::fromException(failure));
}

inline QCoro::Task<std::optional<AnyError>> attempt(QCoro::Task<> task)
{
    std::exception_ptr failure;
    try {
        co_await task;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        co_return AnyError::fromException(failure);
    }
    co_return std::nullopt;
}

inline QCoro::Task<std::optional<AnyError>> attempt(QFuture<void> future)
{
    std::exception_ptr failure;
    try {
        co_await future;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        co_return AnyError::fromException(failure);
    }
    co_return std::nullopt;
}
