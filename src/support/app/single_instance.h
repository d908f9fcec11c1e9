#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

// One running program per data folder. Two copies on one folder (the plugin relaunching the
// screen, the menu entry, the systemd unit beside the plugin) would consume the same queue and
// each show every other context; the second one must leave before it touches the link or the
// stored data. A lock file in the data folder, held for the whole run; a copy that crashed
// leaves a lock that the next start finds stale (its process is gone) and takes over.
//
//     auto instance = SingleInstance::acquire(AppPaths::dataDir());
//     if (!instance->isHeld()) { print(instance->refusal()); return SingleInstance::kAlreadyRunning; }
class SingleInstance {
public:
    // The exit status of a copy that found another one running on its data folder.
    static constexpr int kAlreadyRunning = 3;
    static inline const QString kLockFileName = QStringLiteral("guest-screen.lock");

    static std::unique_ptr<SingleInstance> acquire(const QString &dataDir);

    bool isHeld() const { return m_held; }
    // The one line that says why this copy does not run; empty when it holds the lock.
    const QString &refusal() const { return m_refusal; }

private:
    explicit SingleInstance(const QString &path);

    QLockFile m_lock;
    bool m_held = false;
    QString m_refusal;
};
