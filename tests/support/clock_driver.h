#pragma once

#include "core/services/amqp/worker_call.h"
#include "support/time/virtual_clock.h"

#include <QElapsedTimer>

#include <QtTest>

#include <algorithm>
#include <chrono>
#include <functional>

// Runs the event loop while the virtual clock moves on in small steps, so that work on other
// threads (the broker client, the HTTP thread) and the program's timers both make progress.
// Returns whether `done` came true before `limit` of virtual time passed.
//
// While a call to the broker client's thread is on its way, virtual time goes no faster than
// real time: a product time-out then fires only when the broker work really took that long,
// however loaded the machine is. Otherwise it moves `step` per few milliseconds.
inline bool driveUntil(VirtualClock &clock, const std::function<bool()> &done, Clock::Duration limit,
                       Clock::Duration step = std::chrono::milliseconds(100))
{
    const auto end = clock.nowPoint() + limit;
    QElapsedTimer real;
    real.start();
    while (!done()) {
        if (clock.nowPoint() >= end) {
            return false;
        }
        QTest::qWait(5);
        if (workerCallsInFlight() > 0) {
            const auto elapsed = std::chrono::milliseconds(real.restart());
            clock.advance(std::min<Clock::Duration>(step, elapsed));
        } else {
            real.restart();
            clock.advance(step);
        }
    }
    return true;
}

// Moves the virtual clock on by `duration` in steps, letting the event loop run between them.
inline void driveFor(VirtualClock &clock, Clock::Duration duration, Clock::Duration step = std::chrono::milliseconds(100))
{
    driveUntil(clock, [] { return false; }, duration, step);
}

// Lets the event loop run on real time until `done` holds (at most `timeoutMs`), without moving
// the virtual clock.
inline bool settleUntil(const std::function<bool()> &done, int timeoutMs = 30000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QTest::qWait(5);
    }
    return true;
}

#include "test_support.h"

// Runs `task` to its end while the virtual clock moves on; returns its result or rethrows.
template <class T>
T driveTask(VirtualClock &clock, QCoro::Task<T> &&task, Clock::Duration limit = std::chrono::seconds(120))
{
    std::exception_ptr error;
    bool done = false;
    if constexpr (std::is_void_v<T>) {
        auto runner = test_detail::runToEnd(task, error, done);
        if (!driveUntil(clock, [&] { return done; }, limit)) {
            throw std::runtime_error("the task did not finish in time");
        }
        if (error) {
            std::rethrow_exception(error);
        }
    } else {
        std::optional<T> result;
        auto runner = test_detail::runToEnd(task, result, error, done);
        if (!driveUntil(clock, [&] { return done; }, limit)) {
            throw std::runtime_error("the task did not finish in time");
        }
        if (error) {
            std::rethrow_exception(error);
        }
        return std::move(*result);
    }
}
