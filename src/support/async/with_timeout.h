#pragma once

#include "support/time/clock.h"

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QString>

// Awaits `future` for at most `limit` on the program's clock. Completes as the future does (its
// exception is rethrown); throws TimeoutError with `message` when the limit passes first. The
// operation behind the future is not cancelled and may still finish later.
QCoro::Task<> withTimeout(QFuture<void> future, Clock::Duration limit, QString message);

// The task as a QFuture: the task runs on by itself and completes the future with its end.
// Lets a task be awaited with a time limit, or by several waiters.
QFuture<void> toFuture(QCoro::Task<> task);
