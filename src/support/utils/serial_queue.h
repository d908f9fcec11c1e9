#pragma once

#include <QCoro/QCoroTask>

#include <coroutine>
#include <deque>
#include <memory>

// Lets asynchronous operations run one at a time, in the order they asked:
//
//     auto turn = co_await queue->enter();   // waits while another holder runs
//     ...                                    // the turn ends when `turn` is destroyed
//
// The next waiter is resumed from the event loop, never inside the previous holder.
class SerialQueue : public std::enable_shared_from_this<SerialQueue> {
public:
    class Turn {
    public:
        Turn() = default;
        explicit Turn(std::shared_ptr<SerialQueue> queue) : m_queue(std::move(queue)) {}
        Turn(Turn &&other) noexcept = default;
        Turn &operator=(Turn &&other) noexcept;
        Turn(const Turn &) = delete;
        Turn &operator=(const Turn &) = delete;
        ~Turn() { release(); }

        void release();

    private:
        std::shared_ptr<SerialQueue> m_queue;
    };

    static std::shared_ptr<SerialQueue> create() { return std::shared_ptr<SerialQueue>(new SerialQueue()); }

    QCoro::Task<Turn> enter();

    bool isBusy() const { return m_busy; }
    int waiting() const { return int(m_waiters.size()); }

private:
    SerialQueue() = default;

    struct WaitAwaiter {
        SerialQueue *queue;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> handle) { queue->m_waiters.push_back(handle); }
        void await_resume() const noexcept {}
    };

    void leave();

    bool m_busy = false;
    std::deque<std::coroutine_handle<>> m_waiters;
};
