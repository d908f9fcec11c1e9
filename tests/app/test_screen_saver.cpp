// The screen saver held off over D-Bus: a private session bus (dbus-daemon) with a stand-in
// for the desktop's org.freedesktop.ScreenSaver on it.

#include "core/screen_saver_inhibitor.h"
#include "clock_driver.h"
#include "private_x_server.h"
#include "test_support.h"
#include "test_main.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QtTest>

// The desktop's side: hands out cookies and takes them back.
class FakeScreenSaver : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    QStringList applications;
    // Cookies handed out and not yet returned; empty means that nothing holds the screen saver
    // off.
    QList<uint> held;

public slots:
    uint Inhibit(const QString &application, const QString &reason)
    {
        Q_UNUSED(reason);
        applications.append(application);
        held.append(++m_next);
        return m_next;
    }
    void UnInhibit(uint cookie) { held.removeAll(cookie); }

private:
    // Incremented before use, so the first cookie of each instance is 41. A second instance starts
    // over and also hands out 41, as a restarted process would.
    uint m_next = 40;
};

class TestScreenSaver : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Without forking, the daemon stays the direct child of this QProcess and can be
        // terminated through it. The address goes to file descriptor 1, standard output, where
        // readLine() picks it up. The bus chooses its own address, so the tests do not touch the
        // session bus of the user.
        m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--session"), QStringLiteral("--nofork"),
                                                       QStringLiteral("--print-address=1")});
        QVERIFY2(m_daemon.waitForStarted(10000), "dbus-daemon did not start: the package dbus-daemon is needed");
        QVERIFY(m_daemon.waitForReadyRead(10000));
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        QVERIFY2(!m_address.isEmpty(), "dbus-daemon gave no address");
    }

    void cleanupTestCase()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished(5000);
    }

    void heldOffWhileRunningAndReleasedAfter()
    {
        TestEnvironment env;
        // The fake and the inhibitor get connections of their own under different names, so their
        // calls really pass through the daemon as between two programs.
        QDBusConnection desktop = QDBusConnection::connectToBus(m_address, QStringLiteral("desktop"));
        FakeScreenSaver saver;
        QVERIFY(desktop.registerObject(ScreenSaverInhibitor::kPath, &saver, QDBusConnection::ExportAllSlots));
        QVERIFY(desktop.registerService(ScreenSaverInhibitor::kService));
        {
            // The enclosing block ends the inhibitor's life while the fake is still on the bus, so
            // it is the destructor that has to give the cookie back.
            ScreenSaverInhibitor inhibitor(QDBusConnection::connectToBus(m_address, QStringLiteral("screen")));
            QSignalSpy answered(&inhibitor, &ScreenSaverInhibitor::answered);
            inhibitor.inhibit();
            // The fake answers from the event loop of this same thread, so the reply can only
            // arrive while the test waits and lets events run.
            QVERIFY(settleUntil([&] { return answered.size() == 1; }, 10000));
            QCOMPARE(saver.applications, QStringList({"guest-screen"}));
            QCOMPARE(inhibitor.cookie(), std::optional<uint>(41));
            QCOMPARE(saver.held, QList<uint>({41}));
            QVERIFY(env.log().contains(QStringLiteral("Screen saver: held off")));
        }
        // Gone with the program: the cookie is given back.
        QVERIFY(settleUntil([&] { return saver.held.isEmpty(); }, 10000));
        // The daemon is shared by all tests of the class. The service name has to be free again,
        // because the next tests begin with no screen saver on the bus. Qt keeps named connections
        // for the whole process, so they are closed by name as well.
        desktop.unregisterService(ScreenSaverInhibitor::kService);
        QDBusConnection::disconnectFromBus(QStringLiteral("desktop"));
        QDBusConnection::disconnectFromBus(QStringLiteral("screen"));
    }

    // The screen starts before the desktop's screen saver, and later the screen saver restarts
    // (a new process, which knows nothing of earlier cookies): each time it is asked again.
    void aScreenSaverThatComesLaterOrRestartsIsAskedAgain()
    {
        TestEnvironment env;
        ScreenSaverInhibitor inhibitor(QDBusConnection::connectToBus(m_address, QStringLiteral("early")));
        QSignalSpy answered(&inhibitor, &ScreenSaverInhibitor::answered);
        inhibitor.inhibit();
        QVERIFY(settleUntil([&] { return answered.size() == 1; }, 10000));
        // A failed request also emits answered(), so the signal alone does not mean success; the
        // missing cookie tells the two apart.
        QVERIFY(!inhibitor.cookie());

        QDBusConnection first = QDBusConnection::connectToBus(m_address, QStringLiteral("first-saver"));
        FakeScreenSaver saver;
        // The object is exported before the name is taken: the inhibitor asks as soon as the name
        // appears, and its call has to find the object there.
        QVERIFY(first.registerObject(ScreenSaverInhibitor::kPath, &saver, QDBusConnection::ExportAllSlots));
        QVERIFY(first.registerService(ScreenSaverInhibitor::kService));
        QVERIFY(settleUntil([&] { return inhibitor.cookie().has_value(); }, 10000));
        QCOMPARE(saver.held, QList<uint>({41}));
        QVERIFY(env.log().contains(QStringLiteral("Screen saver: the service appeared on the bus, asking again")));

        // The screen saver restarts: the old process leaves the bus, a new one takes the name.
        first.unregisterService(ScreenSaverInhibitor::kService);
        QDBusConnection::disconnectFromBus(QStringLiteral("first-saver"));
        // The loss of the old cookie is awaited first. Both fakes hand out 41, so without this
        // step the later wait for a cookie could be satisfied by the stale one, before the second
        // fake was asked at all.
        QVERIFY(settleUntil([&] { return !inhibitor.cookie().has_value(); }, 10000));
        QDBusConnection second = QDBusConnection::connectToBus(m_address, QStringLiteral("second-saver"));
        FakeScreenSaver restarted;
        QVERIFY(second.registerObject(ScreenSaverInhibitor::kPath, &restarted, QDBusConnection::ExportAllSlots));
        QVERIFY(second.registerService(ScreenSaverInhibitor::kService));
        QVERIFY(settleUntil([&] { return inhibitor.cookie().has_value(); }, 10000));
        // The cookie comes from the second fake, whose own counter also began at 40, which shows
        // that the request was made anew.
        QCOMPARE(restarted.held, QList<uint>({41}));

        // Released: no more asking when the screen saver comes and goes.
        inhibitor.release();
        QVERIFY(settleUntil([&] { return restarted.held.isEmpty(); }, 10000));
        // Dropping and retaking the name imitates another restart; the object stays exported, so a
        // stray request would be recorded in `held`.
        second.unregisterService(ScreenSaverInhibitor::kService);
        QVERIFY(second.registerService(ScreenSaverInhibitor::kService));
        // The condition is never true, so this waits out the full 300 ms and gives an unwanted
        // request time to arrive. The result is ignored because running out of time is the
        // expected end.
        settleUntil([] { return false; }, 300);
        QVERIFY(restarted.held.isEmpty());
        second.unregisterService(ScreenSaverInhibitor::kService);
        QDBusConnection::disconnectFromBus(QStringLiteral("second-saver"));
        QDBusConnection::disconnectFromBus(QStringLiteral("early"));
    }

    // No screen saver on the bus, or no bus at all: one line in the log, nothing else.
    void withoutAScreenSaverItSaysSo()
    {
        TestEnvironment env;
        ScreenSaverInhibitor inhibitor(QDBusConnection::connectToBus(m_address, QStringLiteral("lonely")));
        QSignalSpy answered(&inhibitor, &ScreenSaverInhibitor::answered);
        inhibitor.inhibit();
        QVERIFY(settleUntil([&] { return answered.size() == 1; }, 10000));
        QVERIFY(!inhibitor.cookie());
        // With no owner for the name, the bus itself answers with this error, so there is still a
        // reply to wait for.
        QVERIFY2(env.log().contains(QStringLiteral("Screen saver: not held off [org.freedesktop.DBus.Error.ServiceUnknown]")),
                 qPrintable(env.log().all()));
        QDBusConnection::disconnectFromBus(QStringLiteral("lonely"));

        // Nothing listens at this path, so the connection is never established. The log line is
        // expected right after inhibit(), with no wait for a reply.
        ScreenSaverInhibitor nowhere(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                                   QStringLiteral("nowhere")));
        nowhere.inhibit();
        QVERIFY(!nowhere.cookie());
        QVERIFY(env.log().contains(QStringLiteral("Screen saver: no session bus, not held off")));
        QDBusConnection::disconnectFromBus(QStringLiteral("nowhere"));
    }

    // No service to ask, on X (a kiosk on bare X): the X server's own screen saver is held off
    // through its screen-saver extension (and DPMS, where the server has it; Xvfb has not), and
    // left to blank again when released.
    void withoutAServiceXBlankingIsHeldOff()
    {
        TestEnvironment env;
        PrivateXServer x;
        QVERIFY2(x.display(), qPrintable(x.error()));
        // The server blanks after one second without input (this test's setting, not the
        // program's): with the suspension it does not.
        x.blankAfter(1);
        ScreenSaverInhibitor inhibitor(QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"),
                                                                     QStringLiteral("bare-x")),
                                       nullptr, [&x] { return x.display(); });
        inhibitor.inhibit();
        QVERIFY(inhibitor.holdsXBlanking());
        QVERIFY2(env.log().contains(QStringLiteral("Screen saver: X blanking and DPMS held off through the X screen-saver extension")),
                 qPrintable(env.log().all()));
        QTest::qWait(2500);
        QVERIFY(!x.blanking());
        inhibitor.release();
        QVERIFY(!inhibitor.holdsXBlanking());
        QTRY_VERIFY_WITH_TIMEOUT(x.blanking(), 5000);
        QDBusConnection::disconnectFromBus(QStringLiteral("bare-x"));
    }

private:
    QProcess m_daemon;
    QString m_address;
};

GS_TEST_MAIN(TestScreenSaver)
#include "test_screen_saver.moc"
