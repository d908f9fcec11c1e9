#pragma once

#include <QCoro/QCoroTask>
#include <QString>

// Runs `task` on its own, for a caller that does not wait for it. An exception it ends with
// would otherwise vanish with the task: it is logged as "Unhandled error:" with `what` (the
// task's name) and sent to the error reporter.
//
//     runDetached(sendLogs(), QStringLiteral("ServiceLogSender.sendLogs"));
void runDetached(QCoro::Task<> task, QString what);
