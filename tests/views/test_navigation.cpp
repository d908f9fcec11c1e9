/*
 * The tests drive the navigator, the progress overlay and the message bar as plain objects with no
 * QML behind them. A pushed page is a coroutine task that stays open until its route is popped,
 * closed or cleared, so a test pushes, removes the route, and only then waits for the task;
 * waiting first would find nothing to end it. The overlays close on the virtual clock, and their
 * delays are checked by advancing it.
 */
#include "support/tools/tools_flushbar.h"
#include "support/async/completion.h"
#include "view_world.h"
#include "test_main.h"

#include <QtTest>

namespace {

// Pushes a page route and records the value it closes with.
struct PushedRoute {
    QCoro::Task<QVariant> task;
    // Not owned here. The tests use it only while the route is on the stack.
    NavigatorRoute *route;
};

PushedRoute pushPage(ToolsNavigator &navigator, const QString &name)
{
    // QCoro tasks start running at once, so the route is on the stack when push returns and top()
    // is the page just pushed. Nothing may push in between.
    auto task = navigator.push(QUrl(QStringLiteral("qrc:/test/%1.qml").arg(name)), name);
    return PushedRoute{std::move(task), navigator.top()};
}

} // namespace

// The navigator, the progress overlay and the message bar, without their views.
class TestNavigation : public QObject {
    Q_OBJECT

private slots:
    void pushedRouteCompletesWithItsValue()
    {
        TestEnvironment env;
        ToolsNavigator navigator;
        QVERIFY(!navigator.canPop());
        // Pop on the home page does nothing.
        navigator.pop(QStringLiteral("ignored"));

        auto first = pushPage(navigator, QStringLiteral("ScreenDebug"));
        auto second = pushPage(navigator, QStringLiteral("ScreenLogs"));
        // The home page is not counted: two pushes give depth 2, and at depth 0 canPop() is false.
        QCOMPARE(navigator.depth(), 2);
        QCOMPARE(navigator.rowCount(), 2);
        QCOMPARE(first.route->name(), QStringLiteral("ScreenDebug"));
        QCOMPARE(first.route->transition(), NavigatorRoute::Transition::Fade);
        // Row 1 is the page pushed later, so rows run from the bottom of the stack upwards.
        QCOMPARE(navigator.data(navigator.index(1), ToolsNavigator::NameRole).toString(), QStringLiteral("ScreenLogs"));

        navigator.pop(QStringLiteral("done"));
        QCOMPARE(waitTask(std::move(second.task)), QVariant(QStringLiteral("done")));
        QCOMPARE(navigator.top(), first.route);
        navigator.pop();
        // A pop without a value completes the task with an invalid QVariant. The "ignored" of the
        // pop on the home page must not turn up here.
        QVERIFY(!waitTask(std::move(first.task)).isValid());
        QVERIFY(!navigator.canPop());
    }

    void closeRemovesThatRoute()
    {
        TestEnvironment env;
        ToolsNavigator navigator;
        auto lower = pushPage(navigator, QStringLiteral("A"));
        auto upper = pushPage(navigator, QStringLiteral("B"));
        // Closing goes by route, not by position: the lower page leaves with its value while the
        // upper one stays on top.
        navigator.close(lower.route, true);
        QCOMPARE(waitTask(std::move(lower.task)), QVariant(true));
        QCOMPARE(navigator.depth(), 1);
        QCOMPARE(navigator.top(), upper.route);
        QCOMPARE(navigator.routesNamed(QStringLiteral("B")).size(), 1);
    }

    void clearBackStack()
    {
        TestEnvironment env;
        ToolsNavigator navigator;
        auto a = pushPage(navigator, QStringLiteral("A"));
        auto b = navigator.pushSliding(QUrl(QStringLiteral("qrc:/test/B.qml")), QStringLiteral("B"));
        QCOMPARE(navigator.top()->transition(), NavigatorRoute::Transition::Slide);
        navigator.clearBackStack();
        QCOMPARE(navigator.depth(), 0);
        // Clearing has to complete the open tasks, or the code awaiting them would never go on;
        // the invalid QVariant says there was no result.
        QVERIFY(!waitTask(std::move(a.task)).isValid());
        QVERIFY(!waitTask(std::move(b)).isValid());
    }

    void viewModelGoesWithItsRoute()
    {
        TestEnvironment env;
        ToolsNavigator navigator;
        // The test does not delete the model itself, because the route takes it over. The QPointer
        // turns null once the object is destroyed.
        QPointer<QObject> model = new QObject;
        auto task = navigator.push(QUrl(QStringLiteral("qrc:/test/A.qml")), QStringLiteral("A"), model);
        QCOMPARE(navigator.top()->viewModel(), model.data());
        navigator.pop();
        waitTask(std::move(task));
        // QTRY_VERIFY runs the event loop while it waits, which leaves room for a deferred delete.
        QTRY_VERIFY(!model);
    }

    void context()
    {
        TestEnvironment env;
        ToolsNavigator navigator;
        QSignalSpy changed(&navigator, &ToolsNavigator::hasContextChanged);
        QVERIFY(!navigator.hasContext());
        navigator.attachView();
        QVERIFY(navigator.hasContext());
        navigator.detachView();
        QVERIFY(!navigator.hasContext());
        QCOMPARE(changed.size(), 2);
    }

    void completionResumesFromTheEventLoop()
    {
        auto completion = Completion<int>::create();
        bool resumed = false;
        // The lambda captures nothing on purpose: captures would live in the temporary lambda,
        // which is gone by the time the coroutine resumes, whereas parameters are copied into the
        // coroutine's frame.
        auto waiter = [](std::shared_ptr<Completion<int>> done, bool *flag) -> QCoro::Task<int> {
            auto value = done->future();
            const int result = co_await value;
            *flag = true;
            co_return result;
        }(completion, &resumed);
        completion->complete(7);
        // The first value wins: the later 8 is dropped and the waiter still gets 7.
        completion->complete(8);
        QVERIFY(!resumed);
        QCOMPARE(waitTask(std::move(waiter)), 7);
        QVERIFY(resumed);
    }

    void progressOverlayStaysWhileARequestIsOpen()
    {
        TestEnvironment env;
        ToolsProgressIndicator progress;
        progress.attachView();
        QSignalSpy shown(&progress, &ToolsProgressIndicator::shownChanged);

        const QString first = progress.show(true, {});
        const QString second = progress.show(false, {});
        QVERIFY(first != second);
        QVERIFY(progress.isShown());
        progress.hide(first);
        env.clock().advance(std::chrono::milliseconds(100));
        QVERIFY(progress.isShown());
        QCOMPARE(progress.openRequests().size(), 1);

        progress.hide(second);
        // The delay of 100 ms counts from hiding the last open request: still up at 99 ms, gone at
        // 100. Hiding the first one closed nothing, since the second was open.
        env.clock().advance(std::chrono::milliseconds(99));
        QVERIFY(progress.isShown());
        env.clock().advance(std::chrono::milliseconds(1));
        QVERIFY(!progress.isShown());
        QCOMPARE(shown.size(), 2);
    }

    void progressOverlayCancel()
    {
        TestEnvironment env;
        ToolsProgressIndicator progress;
        progress.attachView();
        int cancelled = 0;
        // The callbacks add 1 and 10, so the sum tells which ran and how often: 10 is one call of
        // the second, 20 would be two. False as the first argument makes a request that cannot be
        // cancelled.
        const QString blocking = progress.show(false, [&cancelled] { ++cancelled; });
        progress.show(true, [&cancelled] { cancelled += 10; });

        // The first open request decides: it cannot be cancelled.
        progress.cancel();
        env.clock().advance(std::chrono::milliseconds(100));
        QCOMPARE(cancelled, 0);
        QCOMPARE(progress.openRequests().size(), 2);

        progress.hide(blocking);
        env.clock().advance(std::chrono::milliseconds(100));
        progress.cancel();
        QCOMPARE(cancelled, 10);
        // A second back action while it closes cancels it only once.
        progress.cancel();
        QCOMPARE(cancelled, 10);
        env.clock().advance(std::chrono::milliseconds(100));
        QVERIFY(!progress.isShown());
    }

    void progressOverlayNeedsItsView()
    {
        TestEnvironment env;
        ToolsProgressIndicator progress;
        // Without a view the overlay does not count as shown, yet show() still returns a key that
        // hide() accepts later.
        const QString key = progress.show(true, {});
        QVERIFY(!progress.isShown());
        progress.attachView();
        progress.hide(key);
        env.clock().advance(std::chrono::milliseconds(100));
        QVERIFY(!progress.isShown());
        QVERIFY(progress.openRequests().isEmpty());
    }

    void messageBar()
    {
        TestEnvironment env;
        registerViewServices();
        auto overlay = di::get<FlushbarOverlay>();

        di::get<ToolsFlushbar>()->showError(QStringLiteral("Нет связи"));
        QVERIFY(overlay->isShown());
        QCOMPARE(overlay->text(), QStringLiteral("Нет связи"));
        QCOMPARE(overlay->textAlignment(), int(Qt::AlignCenter));
        env.clock().advance(std::chrono::seconds(5));
        // A newer notification replaces the shown one and gets its own 7 seconds.
        di::get<ToolsFlushbar>()->showMessage(QStringLiteral("Подключено"));
        // The clock now stands at 11 s, 6 s after the replacement at 5 s. A timer left from the
        // first notification must not hide the new one, whose 7 seconds end at 12 s.
        env.clock().advance(std::chrono::seconds(6));
        QCOMPARE(overlay->text(), QStringLiteral("Подключено"));
        QVERIFY(overlay->isShown());
        env.clock().advance(std::chrono::seconds(1));
        QVERIFY(!overlay->isShown());

        di::get<ToolsFlushbar>()->showMessage(QStringLiteral("Снова"));
        // Takes effect at once, with no advance of the clock.
        overlay->dismiss();
        QVERIFY(!overlay->isShown());
    }
};

GS_TEST_MAIN(TestNavigation)
#include "test_navigation.moc"
