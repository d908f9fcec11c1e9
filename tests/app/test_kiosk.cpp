// Kiosk behaviour: which monitor the screen takes, and the cursor that hides.

#include "core/cursor_hider.h"
#include "core/screen_choice.h"
#include "test_support.h"
#include "test_main.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>
#include <QtTest>

using namespace std::chrono_literals;

// Screen choice is tested as a plain function over lists of output names, so no monitors are
// needed. The cursor test runs on the environment's clock, which it moves by hand instead of
// waiting.
class TestKiosk : public QObject {
    Q_OBJECT

private slots:
    void screenChoice_data()
    {
        QTest::addColumn<QStringList>("screens");
        QTest::addColumn<int>("primary");
        QTest::addColumn<int>("requested"); // -1: no index asked for
        QTest::addColumn<QString>("requestedName"); // "": no name asked for
        QTest::addColumn<bool>("customerSeen");
        QTest::addColumn<int>("chosen");

        const QStringList one{"eDP-1"};
        const QStringList two{"eDP-1", "HDMI-1"};
        const QStringList three{"eDP-1", "HDMI-1", "DP-2"};
        QTest::newRow("no screen") << QStringList{} << -1 << -1 << QString() << false << -1;
        // With one screen, the primary is taken only if no screen was asked for and the guest's
        // monitor was never seen. The rows below with either condition broken expect -1.
        QTest::newRow("a machine with one screen only") << one << 0 << -1 << QString() << false << 0;
        QTest::newRow("POS: cashier's primary, guest's second") << two << 0 << -1 << QString() << false << 1;
        QTest::newRow("the primary is the second") << two << 1 << -1 << QString() << false << 0;
        QTest::newRow("three: the first that is not primary") << three << 0 << -1 << QString() << false << 1;
        QTest::newRow("asked for the primary") << two << 0 << 0 << QString() << false << 0;
        QTest::newRow("asked for the third") << three << 0 << 2 << QString() << false << 2;
        // Index 2 is past the end of a list of two, so the choice falls back to the first screen
        // that is not primary, index 1.
        QTest::newRow("asked for one unplugged") << two << 0 << 2 << QString() << false << 1;
        // The guest's monitor left (unplugged, or a DisplayPort monitor asleep): hidden, never
        // on the cashier's screen.
        QTest::newRow("the guest's monitor gone, only the primary left") << one << 0 << -1 << QString() << true << -1;
        QTest::newRow("asked for one unplugged, only the primary left") << one << 0 << 1 << QString() << false << -1;
        QTest::newRow("the guest's monitor back") << two << 0 << -1 << QString() << true << 1;
        // No index equals a primary of -1, so the first screen already counts as not primary.
        QTest::newRow("primary unknown") << two << -1 << -1 << QString() << false << 0;
        // By output name: right after a replug that changed the order.
        QTest::newRow("asked for HDMI-1 by name") << three << 0 << -1 << "HDMI-1" << false << 1;
        // The name must decide here: the first screen that is not primary would be DP-2 at index
        // 1, while HDMI-1 now sits at index 2.
        QTest::newRow("HDMI-1 by name after a replug put it last") << QStringList{"eDP-1", "DP-2", "HDMI-1"} << 0 << -1 << "HDMI-1" << true << 2;
        QTest::newRow("asked by name for the primary") << two << 0 << -1 << "eDP-1" << false << 0;
        QTest::newRow("the named one unplugged: the first that is not primary") << QStringList{"eDP-1", "DP-2"} << 0 << -1 << "HDMI-1" << true << 1;
        QTest::newRow("the named one unplugged, only the primary left") << one << 0 << -1 << "HDMI-1" << false << -1;
    }

    void screenChoice()
    {
        QFETCH(QStringList, screens);
        QFETCH(int, primary);
        QFETCH(int, requested);
        QFETCH(QString, requestedName);
        QFETCH(bool, customerSeen);
        QFETCH(int, chosen);
        // The table cannot leave a cell out, so a negative index becomes an absent one; the name
        // is passed on as it is.
        const ScreenChoice::Request request{requested < 0 ? std::nullopt : std::optional<int>(requested), requestedName};
        QCOMPARE(ScreenChoice::pick(screens, primary, request, customerSeen), chosen);
    }

    void cursorHidesAfterThreeStillSeconds()
    {
        TestEnvironment env;
        QWindow window;
        {
            CursorHider hider;
            // The override cursor is a null pointer while none is set, so it is checked before its
            // shape is read.
            auto blank = [] {
                return QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::BlankCursor;
            };
            // The hider was given no window, so it has to notice a movement sent to any window.
            // sendEvent delivers at once, which lets the next check run without an event loop.
            auto move = [&window] {
                QMouseEvent event(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), QPointF(10, 10), Qt::NoButton,
                                  Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(&window, &event);
            };
            // Stops 1 ms short of the 3000 ms limit, so hiding too early fails as well as hiding
            // too late.
            env.clock().advance(2999ms);
            QVERIFY(!blank());
            env.clock().advance(1ms);
            QVERIFY(blank());

            // A movement shows it at once; it hides again 3 seconds after the last one.
            move();
            QVERIFY(!blank());
            env.clock().advance(2s);
            // Restarts the wait: after the next 2 s, 4 s have passed since the first movement but
            // only 2 s since this one, so the cursor must still show. One more second completes
            // the 3.
            move();
            env.clock().advance(2s);
            QVERIFY(!blank());
            env.clock().advance(1s);
            QVERIFY(blank());
        }
        // Gone with its owner: the cursor is the platform's again.
        QVERIFY(!QGuiApplication::overrideCursor());
    }
};

GS_TEST_MAIN(TestKiosk)
#include "test_kiosk.moc"
