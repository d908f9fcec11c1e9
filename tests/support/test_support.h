#pragma once

#include "support/logger/log_output.h"
#include "support/time/virtual_clock.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <QTemporaryDir>

#include <exception>
#include <memory>
#include <optional>

// Captures every printed log line.
class LogRecorder : public LogOutput {
public:
    void output(const OutputEvent &event) override { m_lines.append(event.joined()); }

    const QStringList &lines() const { return m_lines; }
    // Lines whose message (after level label) contains `text`.
    QStringList matching(const QString &text) const;
    bool contains(const QString &text) const { return !matching(text).isEmpty(); }
    // Everything logged, one line each: for scans that must not find a secret.
    QString all() const { return m_lines.join(QLatin1Char('\n')); }
    void clear() { m_lines.clear(); }

private:
    QStringList m_lines;
};

// Hands every line to a recorder that the test owns (an output the logger keeps a pointer to).
class ForwardingOutput : public LogOutput {
public:
    explicit ForwardingOutput(LogRecorder &recorder) : m_recorder(recorder) {}
    void output(const OutputEvent &event) override { m_recorder.output(event); }

private:
    LogRecorder &m_recorder;
};

// A clean world for one test: an empty registry with a Logger that records, a virtual clock,
// and a data directory of its own. Restores the system clock and empties the registry at the end.
class TestEnvironment {
public:
    explicit TestEnvironment(bool virtualClock = true);
    ~TestEnvironment();

    LogRecorder &log() { return *m_log; }
    VirtualClock &clock();
    QString dataDir() const { return m_dataDir.path(); }

private:
    QTemporaryDir m_dataDir;
    std::shared_ptr<LogRecorder> m_log;
    std::shared_ptr<VirtualClock> m_clock;
    QByteArray m_previousDataDir;
};

// Path of a fixture in tests/data.
QString testDataPath(const QString &relative);
QByteArray readTestData(const QString &relative);

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDeadlineTimer>

#include <exception>
#include <optional>
#include <stdexcept>

namespace test_detail {
template <class T>
QCoro::Task<> runToEnd(QCoro::Task<T> &task, std::optional<T> &result, std::exception_ptr &error, bool &done)
{
    try {
        result.emplace(co_await task);
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
}

inline QCoro::Task<> runToEnd(QCoro::Task<> &task, std::exception_ptr &error, bool &done)
{
    try {
        co_await task;
    } catch (...) {
        error = std::current_exception();
    }
    done = true;
}

inline void spinUntil(const bool &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    }
    if (!done) {
        throw std::runtime_error("the task did not finish in time");
    }
}
} // namespace test_detail

// Runs the event loop until `task` finishes and returns its result or rethrows its exception.
// (QCoro::waitFor never returns when the task throws.)
template <class T>
T waitTask(QCoro::Task<T> &&task, int timeoutMs = 60000)
{
    std::exception_ptr error;
    bool done = false;
    if constexpr (std::is_void_v<T>) {
        auto runner = test_detail::runToEnd(task, error, done);
        test_detail::spinUntil(done, timeoutMs);
        if (error) {
            std::rethrow_exception(error);
        }
    } else {
        std::optional<T> result;
        auto runner = test_detail::runToEnd(task, result, error, done);
        test_detail::spinUntil(done, timeoutMs);
        if (error) {
            std::rethrow_exception(error);
        }
        return std::move(*result);
    }
}

template <class T>
T waitTask(QCoro::Task<T> &task, int timeoutMs = 60000)
{
    return waitTask(std::move(task), timeoutMs);
}

// The end of a task that may throw: its value, or the exception it threw.
template <class T>
struct Captured {
    std::optional<T> value;
    std::exception_ptr error;

    // The exception as E, rethrown and caught; nothing when it is none or another type.
    template <class E>
    std::optional<E> errorAs() const
    {
        if (!error) {
            return std::nullopt;
        }
        try {
            std::rethrow_exception(error);
        } catch (const E &caught) {
            return caught;
        } catch (...) {
            return std::nullopt;
        }
    }
};

template <class T>
QCoro::Task<Captured<T>> captureTask(QCoro::Task<T> task)
{
    Captured<T> captured;
    try {
        captured.value = co_await std::move(task);
    } catch (...) {
        captured.error = std::current_exception();
    }
    co_return captured;
}

// Runs the event loop until `task` ends. (QCoro::waitFor never returns when a task throws.)
template <class T>
Captured<T> waitCaptured(QCoro::Task<T> task)
{
    return QCoro::waitFor(captureTask(std::move(task)));
}
