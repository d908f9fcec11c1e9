#include "core/app.h"
#include "core/app_view.h"
#include "core/context_screenshots.h"
#include "core/models/events.h"
#include "core/services/service_app_context.h"
#include "configs/config_product.h"
#include "support/di/service_registry.h"
#include "support/logger/limited_console_output.h"
#include "test_support.h"
#include "test_main.h"

#include <QDir>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// A window that draws something, so that it has frames to swap.
struct DrawnWindow {
    DrawnWindow()
    {
        window.resize(200, 150);
        window.setColor(Qt::darkCyan);
        window.show();
        QTest::qWaitForWindowExposed(&window);
    }

    // Redraws and waits for the frame to be on screen.
    void drawFrame()
    {
        QSignalSpy swapped(&window, &QQuickWindow::frameSwapped);
        window.setColor(window.color() == Qt::darkCyan ? Qt::darkMagenta : Qt::darkCyan);
        window.update();
        QVERIFY(swapped.wait(10000));
        // The screenshot writer hears of the frame through the event loop.
        QCoreApplication::processEvents();
    }

    QQuickWindow window;
};

// A picture waits until no new frame came for 400 ms, and for 3 s at most after the context:
// long enough for the views' transitions, short enough to show every step of a scenario.
constexpr auto kSettle = 400ms;
constexpr auto kLimit = 3000ms;

void postContextChanged(ToolsEventBus &bus)
{
    bus.post(EventAppContextChanged());
}

} // namespace

class TestContextScreenshots : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("GUEST_SCREEN_KEYCHAIN", "off"); }
    void cleanupTestCase() { App::releaseView(); }

    void contextsCloseTogetherShareOnePicture()
    {
        TestEnvironment env;
        const auto bus = std::make_shared<ToolsEventBus>();
        DrawnWindow drawn;
        int taken = 0;
        ContextScreenshots screenshots(&drawn.window, bus, [&] { ++taken; });
        env.clock().advance(10s);
        QCOMPARE(taken, 0);

        postContextChanged(*bus);
        env.clock().advance(100ms);
        postContextChanged(*bus);
        env.clock().advance(kSettle - 1ms);
        QCOMPARE(taken, 0);
        env.clock().advance(1ms);
        QCOMPARE(taken, 1);
        env.clock().advance(10s);
        QCOMPARE(taken, 1);

        // The next context gets a picture of its own.
        postContextChanged(*bus);
        env.clock().advance(kSettle);
        QCOMPARE(taken, 2);
    }

    void aNewFrameWaitsForTheNextOneToSettle()
    {
        TestEnvironment env;
        const auto bus = std::make_shared<ToolsEventBus>();
        DrawnWindow drawn;
        int taken = 0;
        ContextScreenshots screenshots(&drawn.window, bus, [&] { ++taken; });
        postContextChanged(*bus);
        env.clock().advance(300ms);
        drawn.drawFrame();
        env.clock().advance(300ms);
        QCOMPARE(taken, 0);
        env.clock().advance(kSettle - 300ms);
        QCOMPARE(taken, 1);
        // Frames without a new context take no picture.
        drawn.drawFrame();
        env.clock().advance(10s);
        QCOMPARE(taken, 1);
    }

    void aViewThatKeepsMovingIsTakenAtTheLimit()
    {
        TestEnvironment env;
        const auto bus = std::make_shared<ToolsEventBus>();
        DrawnWindow drawn;
        int taken = 0;
        ContextScreenshots screenshots(&drawn.window, bus, [&] { ++taken; });
        postContextChanged(*bus);
        for (auto elapsed = 0ms; elapsed < kLimit - 300ms; elapsed += 300ms) {
            env.clock().advance(300ms);
            drawn.drawFrame();
            QCOMPARE(taken, 0);
        }
        env.clock().advance(300ms);
        QCOMPARE(taken, 1);
        QVERIFY(!screenshots.isPending());
    }

    // The program with --screenshots writes a picture after a context it applies.
    void theProgramWritesAPictureAfterEachContext()
    {
        TestEnvironment env;
        QTemporaryDir pictures;
        auto config = std::make_shared<ConfigProduct>();
        LaunchOptions options = LaunchOptions::parse(
            {QStringLiteral("--windowed"), QStringLiteral("--screenshots=") + pictures.path()});
        QVERIFY(waitTask(App::start(config, options, registerProgramViews)));
        const QDir dir(pictures.path());
        QTRY_COMPARE(dir.entryList({QStringLiteral("*-start.png")}, QDir::Files).size(), 1);

        AppContext context;
        context.orderOpened = false;
        di::get<ServiceAppContext>()->setContext(context);
        for (int i = 0; i < 20 && dir.entryList({QStringLiteral("*-order.png")}, QDir::Files).isEmpty(); ++i) {
            QTest::qWait(20);
            env.clock().advance(kSettle);
        }
        // Named after what the page shows: no greeting images, so the (empty) order panels.
        const QStringList written = dir.entryList({QStringLiteral("*-order.png")}, QDir::Files);
        QCOMPARE(written, QStringList{QStringLiteral("002-order.png")});
        QImage picture(dir.filePath(written.first()));
        QCOMPARE(picture.size(), App::view()->window()->size() * App::view()->window()->devicePixelRatio());
        // Start-up registers its own logger: read its in-memory ring.
        QStringList ring;
        for (const auto &event : di::get<LimitedConsoleOutput>()->getCash()) {
            ring.append(event.joined());
        }
        QVERIFY(ring.join('\n').contains(QStringLiteral("Screenshot [") + dir.filePath(written.first())));
    }
};

GS_TEST_MAIN(TestContextScreenshots)
#include "test_context_screenshots.moc"
#include "program_wiring.h"
