#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// Runs `task` on its own, for a caller that does not wait for it. An exception it ends with
// would otherwise vanish with the task: it is logged as "Unhandled error:" with `what` (the
// task's name) and sent to the error reporter.
//
//     runDetached(sendLogs(), QStringLiteral("ServiceLogSender.sendLogs"));
void runDetached(QCoro::Task<> task, QString what);

namespace RunDetached {
// The task awaited, its value dropped.
template <class T>
QCoro::Task<> withoutValue(QCoro::Task<T> task)
{
    co_await task;
}
} // namespace RunDetached

// The same for a task with a value that nobody reads (an alert nobody waits for):
//
//     runDetached(WidgetAlert::show(dialogs, std::move(alert)), QStringLiteral("DialogConnectState.connectFailedAlert"));
template <class T>
void runDetached(QCoro::Task<T> task, QString what)
{
    runDetached(RunDetached::withoutValue(std::move(task)), std::move(what));
}
