#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// A value that arrives once, for coroutines to wait for:
//
//     auto done = Completion<QVariant>::create();
//     ...                                   // someone calls done->complete(value) later
//     QVariant value = co_await done->wait();
//
// Waiters are resumed from the event loop, never inside `complete`, so the code that completes
// (a button's handler, a view being closed) finishes before the waiting code goes on. A second
// `complete` is ignored.
template <class T>
class Completion : public std::enable_shared_from_this<Completion<T>> {
public:
    static std::shared_ptr<Completion> create() { return std::shared_ptr<Completion>(new Completion()); }

    bool isCompleted() const { return m_value.has_value(); }

    void complete(T value)
    {
        if (m_value) {
            return;
        }
        m_value = std::move(value);
        auto waiters = std::exchange(m_waiters, {});
        for (std::coroutine_handle<> waiter : waiters) {
            QMetaObject::invokeMethod(QCoreApplication::instance(), [waiter] { waiter.resume(); }, Qt::QueuedConnection);
        }
    }

    class Awaiter {
    public:
        explicit Awaiter(std::shared_ptr<Completion> completion) : m_completion(std::move(completion)) {}
        bool await_ready() const noexcept { return m_completion->m_value.has_value(); }
        void await_suspend(std::coroutine_handle<> handle) { m_completion->m_waiters.push_back(handle); }
        T await_resume() const { return *m_completion->m_value; }

    private:
        std::shared_ptr<Completion> m_completion;
    };

    // The awaiter keeps the completion alive while it waits.
    Awaiter wait() { return Awaiter(this->shared_from_this()); }

private:
    Completion() = default;

    std::optional<T> m_value;
    std::vector<std::coroutine_handle<>> m_waiters;
};
