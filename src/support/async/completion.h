#pragma once

#include <QCoroFuture>
#include <QFuture>
#include <QPromise>

#include <exception>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

// A result that arrives once, for any number of coroutines to wait for:
//
//     auto done = Completion<QVariant>::create();
//     ...                                   // someone calls done->complete(value) later
//     QVariant value = co_await done->future();
//
// The first `complete` or `fail` decides; later calls do nothing. Waiters are resumed from the
// event loop, never inside `complete`, so the code that completes (a button's handler, a view
// being closed) finishes before the waiting code goes on. After `fail` the wait throws the
// error. A completion destroyed before it was completed fails its waiters, so nobody waits for
// ever: whoever waits keeps a reference to it where the completing side may drop it.
template <class T = void>
class Completion {
public:
    Completion() { m_promise.start(); }
    ~Completion() { fail(std::make_exception_ptr(std::runtime_error("the operation was abandoned"))); }
    Completion(const Completion &) = delete;
    Completion &operator=(const Completion &) = delete;

    static std::shared_ptr<Completion> create() { return std::make_shared<Completion>(); }

    // Whether `complete` or `fail` has run.
    bool isCompleted() const { return m_completed; }

    template <class U = T>
        requires(!std::is_void_v<U>)
    void complete(U value)
    {
        if (std::exchange(m_completed, true)) {
            return;
        }
        m_promise.addResult(std::move(value));
        m_promise.finish();
    }

    void complete()
        requires std::is_void_v<T>
    {
        if (std::exchange(m_completed, true)) {
            return;
        }
        m_promise.finish();
    }

    void fail(std::exception_ptr error)
    {
        if (std::exchange(m_completed, true)) {
            return;
        }
        m_promise.setException(std::move(error));
        m_promise.finish();
    }

    QFuture<T> future() { return m_promise.future(); }

private:
    QPromise<T> m_promise;
    bool m_completed = false;
};
