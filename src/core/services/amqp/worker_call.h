#pragma once

#include <QCoreApplication>
#include <QObject>

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

// The worker calls asked for and not yet resumed. Tests read it to hold their virtual clock
// while the broker client works.
inline std::atomic<int> &workerCallsInFlight()
{
    static std::atomic<int> count{0};
    return count;
}

// `co_await WorkerCall<T>(object, job)` runs `job` on the thread of `object` and resumes the
// awaiting coroutine on the application's thread with its result or its exception.
template <class T>
class WorkerCall {
public:
    WorkerCall(QObject *target, std::function<T()> job) : m_target(target), m_job(std::move(job)) {}

    bool await_ready() const noexcept { return false; }

    void await_suspend(std::coroutine_handle<> handle)
    {
        ++workerCallsInFlight();
        QMetaObject::invokeMethod(
            m_target,
            [this, handle] {
                try {
                    if constexpr (std::is_void_v<T>) {
                        m_job();
                    } else {
                        m_result.emplace(m_job());
                    }
                } catch (...) {
                    m_error = std::current_exception();
                }
                QMetaObject::invokeMethod(QCoreApplication::instance(),
                                          [handle] {
                                              --workerCallsInFlight();
                                              handle.resume();
                                          },
                                          Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
    }

    T await_resume()
    {
        if (m_error) {
            std::rethrow_exception(m_error);
        }
        if constexpr (!std::is_void_v<T>) {
            return std::move(*m_result);
        }
    }

private:
    QObject *m_target;
    std::function<T()> m_job;
    std::conditional_t<std::is_void_v<T>, bool, std::optional<T>> m_result{};
    std::exception_ptr m_error;
};
