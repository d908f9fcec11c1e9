#include "support/async/with_timeout.h"

#include "support/async/attempt.h"
#include "support/async/completion.h"
#include "support/async/run_detached.h"
#include "support/async/timeout_error.h"
#include "support/time/timer.h"

#include <QCoroFuture>
#include <QFutureWatcher>

#include <memory>

namespace {

QCoro::Task<> completeWhenDone(QCoro::Task<> task, std::shared_ptr<Completion<>> completer)
{
    if (const std::optional<AnyError> failure = co_await attempt(std::move(task))) {
        completer->fail(failure->exception());
    } else {
        completer->complete();
    }
}

} // namespace

QCoro::Task<> withTimeout(QFuture<void> future, Clock::Duration limit, QString message)
{
    if (!future.isFinished()) {
        // Whichever comes first, the future or the limit, opens the gate.
        auto gate = std::make_shared<Completion<>>();
        QFutureWatcher<void> watcher;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, [gate] { gate->complete(); });
        watcher.setFuture(future);
        Timer limitTimer;
        limitTimer.startOnce(limit, [gate] { gate->complete(); });
        QFuture<void> opened = gate->future();
        co_await opened;
        limitTimer.cancel();
        if (!future.isFinished()) {
            throw TimeoutError(message, limit);
        }
    }
    // Finished: rethrows the future's exception, if any.
    future.waitForFinished();
}

QFuture<void> toFuture(QCoro::Task<> task)
{
    auto completer = std::make_shared<Completion<>>();
    QFuture<void> future = completer->future();
    // Nobody waits for the coroutine: it runs on and completes the future.
    runDetached(completeWhenDone(std::move(task), completer), QStringLiteral("toFuture"));
    return future;
}
