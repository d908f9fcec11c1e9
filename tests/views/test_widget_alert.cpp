/*
 * Exercises the alert dialog from creation to close, mostly by showing it through the dialog
 * service and then moving a test clock by hand. Each test builds its own TestEnvironment, then
 * calls registerViewServices(), and attaches a navigator view before it expects an alert on
 * screen. Showing an alert yields a task that ends with the way the alert closed. Meanwhile the
 * live alert is reached through the top route of the navigator, so tests can press its buttons or
 * read its countdown. Tests that start such a task also bring the alert to an end, so that
 * waitTask() has an outcome to collect.
 */
#include "core/dialogs/widget_alert.h"
#include "core/dialogs/widget_general_dialog.h"
#include "core/models/events.h"
#include "view_world.h"
#include "test_main.h"

#include <QtTest>

// Lets AlertClosing serve as a column type in the data table of closesWithoutARetry(), whose
// values Qt Test stores and fetches by meta type.
Q_DECLARE_METATYPE(AlertClosing)

namespace {

// The retry alert of the link, which a tap beside it does not close.
AlertRequest retryAlert(std::function<void()> retry)
{
    // Button text, error flag and the ten second countdown come from errorRetry(); only the
    // cancelable flag is changed here. The callback may be empty.
    AlertRequest request = WidgetAlert::errorRetry(QStringLiteral("detail"), std::move(retry));
    request.isCancelable = false;
    return request;
}

// The alert on top of the navigator.
WidgetAlert *shownAlert()
{
    NavigatorRoute *route = di::get<ToolsNavigator>()->top();
    // Gives null both for an empty navigator and for a top route whose view model is some other
    // type.
    return route ? qobject_cast<WidgetAlert *>(route->viewModel()) : nullptr;
}

// The navigator as the root view makes it: with a view attached.
void attachNavigator()
{
    // Without this step show() ends with AlertClosing::NotShown, so it has to come before the
    // alert is shown.
    di::get<ToolsNavigator>()->attachView();
}

} // namespace

// The alert's life: countdown, self-press, buttons, and closing itself when a context arrives.
class TestWidgetAlert : public QObject {
    Q_OBJECT

private slots:
    void errorRetry()
    {
        TestEnvironment env;
        registerViewServices();
        int retries = 0;
        // The request is only built, not shown, so the callback is run by hand below to prove that
        // it is wired to the button.
        const AlertRequest request = WidgetAlert::errorRetry(QStringLiteral("HttpError 502"), [&retries] { ++retries; });
        QCOMPARE(request.title, QStringLiteral("Что-то пошло не так"));
        QCOMPARE(request.buttonText, QStringLiteral("Повторить"));
        QVERIFY(request.isError);
        QCOMPARE(request.debugMessage, QStringLiteral("HttpError 502"));
        QVERIFY(request.autoTapButtonAfter == std::chrono::milliseconds(10000));
        request.onButtonTap();
        QCOMPARE(retries, 1);
    }

    void creationIsLogged()
    {
        TestEnvironment env;
        registerViewServices();
        // Constructing the alert is enough to write the log line; no navigator is involved. An
        // unset title or message is logged as null, while an unset debug message leaves empty
        // brackets.
        WidgetAlert untitled(AlertRequest{.debugMessage = QStringLiteral("detail"), .isError = true});
        QVERIFY(env.log().contains(
            QStringLiteral("WidgetAlert: Создано окно ошибки. title[null] message[null] debugMessage[detail]")));
        WidgetAlert titled(AlertRequest{.title = QStringLiteral("Ошибка"), .message = QStringLiteral("Текст")});
        QVERIFY(env.log().contains(QStringLiteral("title[Ошибка] message[Текст] debugMessage[]")));
        // No button text was given, so this is the default one. The title is shown in capitals.
        QCOMPARE(titled.buttonText(), QStringLiteral("Понятно"));
        QCOMPARE(titled.titleText(), QStringLiteral("ОШИБКА"));
        QCOMPARE(titled.errorText(), QStringLiteral("Ошибка"));
    }

    void countsDownAndPressesItself()
    {
        TestEnvironment env;
        registerViewServices();
        attachNavigator();
        int retries = 0;
        auto shown = WidgetAlert::show(viewServices().dialogs(), retryAlert([&retries] { ++retries; }));
        WidgetAlert *alert = shownAlert();
        QVERIFY(alert);
        QCOMPARE(di::get<ToolsNavigator>()->top()->name(), QStringLiteral("alert"));
        QVERIFY(!di::get<ToolsNavigator>()->top()->isCancelable());
        QCOMPARE(alert->buttonText(), QStringLiteral("Повторить"));
        QVERIFY(alert->isCountdownRunning());

        // The first reading is taken before the clock moves. Nine steps of one second follow,
        // giving ten readings from 0:10 down to 0:01, with the button still not pressed.
        QStringList seen{alert->countdownText()};
        for (int second = 1; second < 10; ++second) {
            env.clock().advance(std::chrono::seconds(1));
            seen.append(alert->countdownText());
        }
        QCOMPARE(seen, QStringList({"0:10", "0:09", "0:08", "0:07", "0:06", "0:05", "0:04", "0:03", "0:02", "0:01"}));
        QCOMPARE(retries, 0);

        // The tick 10 seconds after opening presses the button: the alert closes, then retries.
        env.clock().advance(std::chrono::seconds(1));
        QCOMPARE(retries, 1);
        QCOMPARE(di::get<ToolsNavigator>()->depth(), 0);
        QCOMPARE(waitTask(std::move(shown)).closing, AlertClosing::ButtonPressed);
        // More time after the close must not press the button again, so the count stays at 1.
        env.clock().advance(std::chrono::seconds(5));
        QCOMPARE(retries, 1);
    }

    void minutesInTheBadge()
    {
        TestEnvironment env;
        registerViewServices();
        attachNavigator();
        AlertRequest request{.title = QStringLiteral("Ждем")};
        // The half second is dropped, not rounded up: 90.5 s reads 1:30, and after 30 s the
        // remaining 60.5 s reads 1:00.
        request.autoTapButtonAfter = std::chrono::milliseconds(90500);
        auto shown = WidgetAlert::show(viewServices().dialogs(), request);
        QCOMPARE(shownAlert()->countdownText(), QStringLiteral("1:30"));
        env.clock().advance(std::chrono::seconds(30));
        QCOMPARE(shownAlert()->countdownText(), QStringLiteral("1:00"));
        // A minute is still left on the countdown, so the alert is closed by hand to let its task
        // finish.
        di::get<ToolsNavigator>()->clearBackStack();
        waitTask(std::move(shown));
    }

    // A context arriving closes only the alerts with a countdown: one without stays.
    void arrivingContextLeavesAnAlertWithoutCountdown()
    {
        TestEnvironment env;
        registerViewServices();
        attachNavigator();
        // The counting alert is opened first and lies under the plain one, so the context has to
        // close a route that is not on top.
        auto counting = WidgetAlert::show(viewServices().dialogs(), retryAlert([] {}));
        auto plain = WidgetAlert::show(viewServices().dialogs(), AlertRequest{.title = QStringLiteral("Просто")});
        QCOMPARE(di::get<ToolsNavigator>()->depth(), 2);

        di::get<ServiceAppContext>()->setContext(AppContext());
        QCOMPARE(waitTask(std::move(counting)).closing, AlertClosing::Dismissed);
        QCOMPARE(di::get<ToolsNavigator>()->depth(), 1);
        QCOMPARE(shownAlert()->titleText(), QStringLiteral("ПРОСТО"));
        di::get<ToolsNavigator>()->pop();
        waitTask(std::move(plain));
    }

    void contextClearedDoesNotCloseIt()
    {
        TestEnvironment env;
        registerViewServices();
        attachNavigator();
        auto shown = WidgetAlert::show(viewServices().dialogs(), retryAlert([] {}));
        // A change that leaves no context held (the context was dropped) keeps the alert.
        di::get<ServiceAppContext>()->clear();
        // Posted directly, so the alert gets a change notice while no context is held, whatever
        // clear() itself sends.
        ServiceRegistry::instance().get<ToolsEventBus>()->post(EventAppContextChanged());
        QCOMPARE(di::get<ToolsNavigator>()->depth(), 1);
        // The countdown has survived the notice and still ends in a press.
        env.clock().advance(std::chrono::seconds(10));
        QCOMPARE(waitTask(std::move(shown)).closing, AlertClosing::ButtonPressed);
    }

    void primaryButtonResultAndSecondPress()
    {
        TestEnvironment env;
        registerViewServices();
        attachNavigator();
        int taps = 0;
        AlertRequest request{.title = QStringLiteral("Подтвердите"), .message = QStringLiteral("Точно?")};
        request.onButtonTapResult = QStringLiteral("yes");
        request.onButtonTap = [&taps] { ++taps; };
        request.secondaryButtonText = QStringLiteral("Нет");
        auto shown = WidgetAlert::show(viewServices().dialogs(), request);
        WidgetAlert *alert = shownAlert();
        QVERIFY(alert->hasSecondaryButton());
        QVERIFY(!alert->isCountdownRunning());

        alert->pressPrimary();
        // The same pointer is used again, so the alert object must outlive the first press. The
        // repeated press must not run the action twice.
        alert->pressPrimary();
        QCOMPARE(taps, 1);
        const AlertOutcome pressed = waitTask(std::move(shown));
        QCOMPARE(pressed.closing, AlertClosing::ButtonPressed);
        // A missing value would compare as an empty string and fail the check, instead of reading
        // an empty optional.
        QCOMPARE(pressed.value.value_or(QString()), QStringLiteral("yes"));
    }

    // Every way an alert with a self-pressing button closes without it: the button's action does
    // not run, then or later, the countdown is gone from the clock, and there is no result.
    void closesWithoutARetry_data()
    {
        // closeBy selects the branch that closes the alert. The noView row matches no branch,
        // because its alert ends without being shown.
        QTest::addColumn<QString>("closeBy");
        QTest::addColumn<bool>("withView");
        QTest::addColumn<AlertClosing>("closing");
        QTest::newRow("a display context arrives") << "context" << true << AlertClosing::Dismissed;
        QTest::newRow("its secondary button") << "secondary" << true << AlertClosing::Dismissed;
        QTest::newRow("a tap beside it closes it with true") << "outside" << true << AlertClosing::Dismissed;
        QTest::newRow("no navigator view to show it on") << "noView" << false << AlertClosing::NotShown;
    }

    void closesWithoutARetry()
    {
        QFETCH(QString, closeBy);
        QFETCH(bool, withView);
        QFETCH(AlertClosing, closing);
        TestEnvironment env;
        registerViewServices();
        if (withView) {
            attachNavigator();
        }
        int retries = 0;
        // Built without retryAlert(), which would make the alert not cancelable, while one row
        // stands for a tap beside it.
        AlertRequest request = WidgetAlert::errorRetry(QStringLiteral("detail"), [&retries] { ++retries; });
        // A result is set on purpose: the empty outcome value checked below then shows that only
        // the button delivers it.
        request.onButtonTapResult = QStringLiteral("yes");
        request.secondaryButtonText = QStringLiteral("Нет");
        auto shown = WidgetAlert::show(viewServices().dialogs(), request);
        if (withView) {
            QVERIFY(shownAlert());
            QVERIFY(shownAlert()->isCountdownRunning());
        }

        if (closeBy == QLatin1String("context")) {
            di::get<ServiceAppContext>()->setContext(AppContext());
        } else if (closeBy == QLatin1String("secondary")) {
            shownAlert()->pressSecondary();
        } else if (closeBy == QLatin1String("outside")) {
            di::get<ToolsNavigator>()->close(di::get<ToolsNavigator>()->top(), true);
        }
        const AlertOutcome closed = waitTask(std::move(shown));
        QCOMPARE(closed.closing, closing);
        // True (a tap beside it) is no result of the alert's button.
        QVERIFY(!closed.value);
        QCOMPARE(di::get<ToolsNavigator>()->depth(), 0);
        QCOMPARE(env.clock().pendingTimers(), 0);
        // Twice the ten second countdown, so a press that was merely delayed would show up in the
        // count.
        env.clock().advance(std::chrono::seconds(20));
        QCOMPARE(retries, 0);
        if (!withView) {
            QVERIFY(env.log().contains(QStringLiteral("диалог не показан route[alert]")));
        }
    }

    void presenterFollowsTheAlertToItsClose()
    {
        TestEnvironment env;
        registerViewServices();
        // Shown before attachNavigator(), so the presenter reports NotShown instead of waiting for
        // a close.
        auto notShown = di::get<AlertPresenter>()->showAlertAndWait(AlertRequest{.title = QStringLiteral("Нет страницы")});
        QCOMPARE(waitTask(std::move(notShown)), AlertClosing::NotShown);

        attachNavigator();
        // The empty callback also checks that the self-press copes with having nothing to run.
        auto pressed = di::get<AlertPresenter>()->showAlertAndWait(retryAlert({}));
        env.clock().advance(std::chrono::seconds(10));
        QCOMPARE(waitTask(std::move(pressed)), AlertClosing::ButtonPressed);
        auto dismissed = di::get<AlertPresenter>()->showAlertAndWait(retryAlert({}));
        di::get<ServiceAppContext>()->setContext(AppContext());
        QCOMPARE(waitTask(std::move(dismissed)), AlertClosing::Dismissed);
    }

    void presenterShowsAlertDialogs()
    {
        TestEnvironment env;
        registerViewServices();
        attachNavigator();
        di::get<AlertPresenter>()->showAlert(AlertRequest{.title = QStringLiteral("Не удалось войти в аккаунт"), .debugMessage = QStringLiteral("HttpError 401"), .isError = true});
        QCOMPARE(di::get<ToolsNavigator>()->depth(), 1);
        QVERIFY(di::get<ToolsNavigator>()->top()->isCancelable());
        // The route loads the general dialog's frame as its source, and the alert's own view is
        // passed as the content inside it.
        QCOMPARE(di::get<ToolsNavigator>()->top()->source(), WidgetGeneralDialog::frameSource());
        QCOMPARE(di::get<ToolsNavigator>()->top()->contentSource(), WidgetAlert::viewSource());
        shownAlert()->pressPrimary();
        // Keeps processing events until the depth drops to 0 or the wait times out, so the close
        // need not be complete when pressPrimary() returns.
        QTRY_COMPARE(di::get<ToolsNavigator>()->depth(), 0);
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in a source file, not in
// a header.
GS_TEST_MAIN(TestWidgetAlert)
#include "test_widget_alert.moc"
