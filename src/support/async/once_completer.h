#pragma once

#include <QFuture>
#include <QPromise>

#include <exception>

// A QFuture<void> that is completed once: the first `complete` or `fail` decides, later calls do
// nothing. Any number of coroutines may `co_await future()`. A completer destroyed before it
// was completed fails its future, so nobody waits for ever.
class OnceCompleter {
public:
    OnceCompleter();
    ~OnceCompleter();
    OnceCompleter(const OnceCompleter &) = delete;
    OnceCompleter &operator=(const OnceCompleter &) = delete;

    // Whether `complete` or `fail` has run.
    bool isCompleted() const { return m_completed; }
    void complete();
    void fail(std::exception_ptr error);

    QFuture<void> future() { return m_promise.future(); }

private:
    QPromise<void> m_promise;
    bool m_completed = false;
};
