/*
 * Takes a lock file inside the data folder and returns an object in either case, never null: one
 * that holds the lock, or one that carries the refusal text. The lock is a member, so the caller
 * must keep the object for the whole run; destroying it releases the lock.
 */
#include "support/app/single_instance.h"

#include <QDir>

SingleInstance::SingleInstance(const QString &path) : m_lock(path) {}

std::unique_ptr<SingleInstance> SingleInstance::acquire(const QString &dataDir)
{
    QDir().mkpath(dataDir);
    const QString path = QDir(dataDir).filePath(kLockFileName);
    std::unique_ptr<SingleInstance> instance(new SingleInstance(path));
    // Held as long as the program runs, however long: only a lock whose process is gone is stale.
    instance->m_lock.setStaleLockTime(0);
    // Zero time-out: does not wait for the holder to leave.
    instance->m_held = instance->m_lock.tryLock(0);
    if (instance->m_held) {
        return instance;
    }
    qint64 pid = 0;
    QString host;
    QString application;
    // The message omits the pid when the lock's details cannot be read.
    const bool known = instance->m_lock.getLockInfo(&pid, &host, &application);
    switch (instance->m_lock.error()) {
    case QLockFile::LockFailedError:
        instance->m_refusal = QStringLiteral("guest-screen: another copy is already running on the data folder %1%2; this one exits")
                                  .arg(QDir::toNativeSeparators(dataDir),
                                       known ? QStringLiteral(" (pid %1)").arg(pid) : QString());
        break;
    default:
        instance->m_refusal = QStringLiteral("guest-screen: the lock file %1 cannot be created; this copy exits")
                                  .arg(QDir::toNativeSeparators(path));
        break;
    }
    return instance;
}
