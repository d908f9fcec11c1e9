// Kiosk behaviour: which monitor the screen takes, and the cursor that hides.

#include "app/cursor_hider.h"
#include "app/screen_choice.h"
#include "test_support.h"
#include "test_main.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWindow>
#include <QtTest>

using namespace std::chrono_literals;

// The choice of monitor is tested on plain indexes, so no real screens are needed. The cursor test
// drives time through the environment's clock, so its seconds pass without waiting.
class TestKiosk : public QObject {
    Q_OBJECT

private slots:
    // Indexes count from zero and a chosen -1 means there is no screen. An existing requested
    // screen wins, then the first one that is not primary, then the primary itself.
    void screenChoice_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("primary");
        QTest::addColumn<int>("requested"); // -1: none asked for
        QTest::addColumn<int>("chosen");

        QTest::newRow("no screen") << 0 << -1 << -1 << -1;
        QTest::newRow("only the primary") << 1 << 0 << -1 << 0;
        QTest::newRow("POS: cashier's primary, guest's second") << 2 << 0 << -1 << 1;
        QTest::newRow("the primary is the second") << 2 << 1 << -1 << 0;
        QTest::newRow("three: the first that is not primary") << 3 << 0 << -1 << 1;
        QTest::newRow("asked for the primary") << 2 << 0 << 0 << 0;
        QTest::newRow("asked for the third") << 3 << 0 << 2 << 2;
        // With two screens the valid indexes are 0 and 1, so the request for 2 is dropped and the
        // first non-primary, 1, is taken.
        QTest::newRow("asked for one unplugged") << 2 << 0 << 2 << 1;
        QTest::newRow("asked for one unplugged, one left") << 1 << 0 << 1 << 0;
        // No index equals -1, so the first screen already counts as not primary.
        QTest::newRow("primary unknown") << 2 << -1 << -1 << 0;
    }

    void screenChoice()
    {
        QFETCH(int, count);
        QFETCH(int, primary);
        QFETCH(int, requested);
        QFETCH(int, chosen);
        QCOMPARE(ScreenChoice::pick(count, primary, requested < 0 ? std::nullopt : std::optional<int>(requested)), chosen);
    }

    void cursorHidesAfterThreeStillSeconds()
    {
        TestEnvironment env;
        QWindow window;
        {
            CursorHider hider;
            // overrideCursor() returns null while no override is set, so it is checked before its
            // shape is read.
            auto blank = [] {
                return QGuiApplication::overrideCursor() && QGuiApplication::overrideCursor()->shape() == Qt::BlankCursor;
            };
            // sendEvent delivers before it returns, so the effect can be checked on the next line.
            // The hider was given no window and has to notice movement over any of them.
            auto move = [&window] {
                QMouseEvent event(QEvent::MouseMove, QPointF(10, 10), QPointF(10, 10), QPointF(10, 10), Qt::NoButton,
                                  Qt::NoButton, Qt::NoModifier);
                QCoreApplication::sendEvent(&window, &event);
            };
            // 2999 ms and then 1 ms more pin the limit to exactly 3 seconds.
            env.clock().advance(2999ms);
            QVERIFY(!blank());
            env.clock().advance(1ms);
            QVERIFY(blank());

            // A movement shows it at once; it hides again 3 seconds after the last one.
            move();
            QVERIFY(!blank());
            env.clock().advance(2s);
            move();
            // Now 4 seconds after the first movement but only 2 after the second. A countdown that
            // was not restarted would have hidden the cursor already.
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
