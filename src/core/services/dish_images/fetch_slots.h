#pragma once

#include <QCoro/QCoroTask>

#include <coroutine>
#include <deque>

// A bound on how many fetches run at once. `acquire` resumes at once while fewer than `limit`
// slots are taken, otherwise when a `release` frees one, in the order the waiters came.
class FetchSlots {
public:
    explicit FetchSlots(int limit) : m_limit(limit < 1 ? 1 : limit) {}
    FetchSlots(const FetchSlots &) = delete;
    FetchSlots &operator=(const FetchSlots &) = delete;

    class Awaiter {
    public:
        explicit Awaiter(FetchSlots &owner) : m_slots(owner) {}
        bool await_ready() const noexcept { return m_slots.tryTake(); }
        void await_suspend(std::coroutine_handle<> handle) { m_slots.m_waiters.push_back(handle); }
        void await_resume() const noexcept {}

    private:
        FetchSlots &m_slots;
    };

    Awaiter acquire() { return Awaiter(*this); }
    // Frees a slot: hands it to the first waiter, if any.
    void release();

    int limit() const { return m_limit; }
    void setLimit(int limit) { m_limit = limit < 1 ? 1 : limit; }
    int taken() const { return m_taken; }
    int waiting() const { return int(m_waiters.size()); }

private:
    bool tryTake();

    int m_limit;
    int m_taken = 0;
    std::deque<std::coroutine_handle<>> m_waiters;
};
