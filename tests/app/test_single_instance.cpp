// One program per data folder: the lock in the data folder, held by this process, left behind
// by a process that died, or released.

#include "support/app/single_instance.h"

#include "test_main.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

class TestSingleInstance : public QObject {
    Q_OBJECT

private slots:
    void aSecondCopyOnTheSameFolderIsRefusedWithOneLine()
    {
        QTemporaryDir data;
        const auto first = SingleInstance::acquire(data.path());
        QVERIFY(first->isHeld());
        QVERIFY(first->refusal().isEmpty());

        const auto second = SingleInstance::acquire(data.path());
        QVERIFY(!second->isHeld());
        QCOMPARE(second->refusal(), QStringLiteral("guest-screen: another copy is already running on the data folder %1 (pid %2); this one exits")
                                        .arg(data.path())
                                        .arg(QCoreApplication::applicationPid()));
        QVERIFY(!second->refusal().contains(QLatin1Char('\n')));
        // The first copy keeps its lock.
        QVERIFY(first->isHeld());
        QVERIFY(QFile::exists(data.filePath(QStringLiteral("guest-screen.lock"))));
    }

    void anotherFolderIsAnotherProgram()
    {
        QTemporaryDir one;
        QTemporaryDir two;
        const auto first = SingleInstance::acquire(one.path());
        const auto second = SingleInstance::acquire(two.path());
        QVERIFY(first->isHeld());
        QVERIFY(second->isHeld());
    }

    void aReleasedLockIsTakenAgain()
    {
        QTemporaryDir data;
        SingleInstance::acquire(data.path()).reset();
        QVERIFY(SingleInstance::acquire(data.path())->isHeld());
    }

    // A copy that crashed leaves its lock file; the next start finds its process gone.
    void theLockOfACopyThatDiedIsTakenOver()
    {
        QTemporaryDir data;
        const pid_t child = fork();
        if (child == 0) {
            const auto held = SingleInstance::acquire(data.path());
            _exit(held->isHeld() ? 0 : 1);
        }
        QVERIFY(child > 0);
        int status = -1;
        QCOMPARE(waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        QVERIFY(QFile::exists(data.filePath(QStringLiteral("guest-screen.lock"))));
        QVERIFY(SingleInstance::acquire(data.path())->isHeld());
    }

    void theExitStatusOfASecondCopy()
    {
        // Documented in the README for whoever starts the program.
        QCOMPARE(SingleInstance::kAlreadyRunning, 3);
    }
};

GS_TEST_GUILESS_MAIN(TestSingleInstance)
#include "test_single_instance.moc"
