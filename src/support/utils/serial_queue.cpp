/*
 * Passes one turn from holder to holder: enter() takes a free turn or parks the coroutine, and
 * releasing a Turn calls leave(), which frees the queue or schedules the oldest waiter.
 */
#include "support/utils/serial_queue.h"

#include <QCoreApplication>
#include <QMetaObject>

SerialQueue::Turn &SerialQueue::Turn::operator=(Turn &&other) noexcept
{
    if (this != &other) {
        release();
        m_queue = std::move(other.m_queue);
    }
    return *this;
}

void SerialQueue::Turn::release()
{
    // Emptying m_queue first makes a second release(), such as the destructor's, do nothing.
    if (auto queue = std::move(m_queue)) {
        queue->leave();
    }
}

QCoro::Task<SerialQueue::Turn> SerialQueue::enter()
{
    // Keeps the queue alive while the coroutine waits.
    auto self = shared_from_this();
    if (m_busy) {
        // Resumed by leave() with the queue still marked busy: the turn passes straight over.
        co_await WaitAwaiter{this};
    }
    m_busy = true;
    co_return Turn(std::move(self));
}

void SerialQueue::leave()
{
    if (m_waiters.empty()) {
        m_busy = false;
        return;
    }
    const std::coroutine_handle<> next = m_waiters.front();
    m_waiters.pop_front();
    QMetaObject::invokeMethod(QCoreApplication::instance(), [next] { next.resume(); }, Qt::QueuedConnection);
}
