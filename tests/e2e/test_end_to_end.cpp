// The whole link end to end: the POS simulator plays a lunch order (lines, modifiers, a guest
// card, promotions, payment, closing) through the private broker to the guest screen, which
// runs as its own program offscreen. The screen's log tells which contexts it applied; its
// pictures tell what it showed.

#include "end_to_end_run.h"
#include "fake_loki.h"
#include "test_broker.h"
#include "test_main.h"

#include <QImage>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <functional>

namespace {

// Each step has its own bound, so that a step that hangs fails by name. The scenario plays for
// about 13 s at this speed. A run's bounds (with the programs' start, at most 30 s each, and
// their end) add up to under 300 s, both runs to under the test's CTest time-out of 600 s.
constexpr int kSubscribedMs = 60000;
constexpr int kHalfwayMs = 30000;
constexpr int kPlayedMs = 60000;
constexpr int kLastAppliedMs = 30000;
constexpr int kIdleShownMs = 20000;
constexpr int kRelistenMs = 30000;

bool playerFinished(EndToEndRun &run)
{
    const Json status = run.status();
    return status.contains("player") && status["player"].value("finished", false);
}

int publishedCount(EndToEndRun &run)
{
    const Json status = run.status();
    return status.contains("player") ? status["player"].value("published", 0) : 0;
}

QString describe(const QList<QDateTime> &times)
{
    QStringList texts;
    for (const QDateTime &time : times) {
        texts.append(time.toString(QStringLiteral("HH:mm:ss.zzz")));
    }
    return texts.join(QStringLiteral(", "));
}

// The lightness of the picture's left panel, beside the order: the payment dialog dims it.
int leftPanelLightness(const QString &path)
{
    const QImage picture(path);
    return picture.isNull() ? -1 : picture.pixelColor(picture.width() / 10, picture.height() / 2).lightness();
}

} // namespace

class TestEndToEnd : public QObject {
    Q_OBJECT

private:
    // Starts both programs and lets the scenario go once the screen has subscribed.
    void startAndPlay(EndToEndRun &run)
    {
        QVERIFY2(run.startSimulator(kScenarioSpeed), qPrintable(run.error()));
        QVERIFY2(run.startScreen(), qPrintable(run.error()));
        QVERIFY2(waitFor([&] { return screenSubscribed(run); }, kSubscribedMs),
                 qPrintable(QStringLiteral("the screen did not subscribe:\n") + run.screenLog().right(4000)));
        QVERIFY(run.control(QStringLiteral("resume")));
    }

    void waitForTheEnd(EndToEndRun &run)
    {
        QVERIFY2(waitFor([&] { return playerFinished(run); }, kPlayedMs), "the scenario did not finish");
        // The screen has shown the scenario's last context.
        QVERIFY2(waitFor(
                     [&] {
                         const auto published = run.published();
                         const auto applied = run.applied();
                         return !published.isEmpty() && !applied.isEmpty() && applied.last() == published.last();
                     },
                     kLastAppliedMs),
                 qPrintable(QStringLiteral("published [%1]\napplied [%2]").arg(describe(run.published()), describe(run.applied()))));
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(TestBroker::port() > 0, "the test broker is not running");
    }

    void theScenarioPlaysOnTheScreen()
    {
        EndToEndRun run;
        startAndPlay(run);
        if (QTest::currentTestFailed()) {
            return;
        }
        waitForTheEnd(run);
        if (QTest::currentTestFailed()) {
            return;
        }

        // Every step published to the screen's queue was applied, in order.
        const auto published = run.published();
        QVERIFY2(published.size() >= 10, qPrintable(describe(published)));
        QCOMPARE(describe(run.applied()), describe(published));
        QVERIFY(!run.screenLog().contains(QStringLiteral("Игнор")));

        // It showed the order and then the payment dialog over it; the dialog dims the page.
        const QStringList orders = run.screenshots(QStringLiteral("*-order.png"));
        const QStringList payments = run.screenshots(QStringLiteral("*-payment.png"));
        QVERIFY2(!orders.isEmpty() && !payments.isEmpty(),
                 qPrintable(run.screenshots(QStringLiteral("*.png")).join(QStringLiteral(", "))));
        QVERIFY(orders.first() < payments.first());
        const QImage order(run.screenshotPath(orders.first()));
        QCOMPARE(order.size(), QSize(1024, 768));
        const int orderLightness = leftPanelLightness(run.screenshotPath(orders.first()));
        const int paymentLightness = leftPanelLightness(run.screenshotPath(payments.first()));
        QVERIFY2(paymentLightness >= 0 && paymentLightness + 30 < orderLightness,
                 qPrintable(QStringLiteral("order %1, payment %2").arg(orderLightness).arg(paymentLightness)));
    }

    // A second copy on the same data folder (the plugin relaunching the screen, the menu entry
    // beside the systemd unit) says so in one line and exits with its own status, without
    // touching the first one's link: the first shows the whole scenario.
    void aSecondCopyOnTheSameDataFolderLeavesAtOnce()
    {
        EndToEndRun run;
        startAndPlay(run);
        if (QTest::currentTestFailed()) {
            return;
        }
        QString said;
        QCOMPARE(run.runSecondScreen(&said), 3);
        // Qt's own warnings aside, one line of the program's.
        const QStringList lines = said.split(QLatin1Char('\n')).filter(QStringLiteral("guest-screen:"));
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].startsWith(QStringLiteral("guest-screen: another copy is already running on the data folder ")), qPrintable(said));
        QVERIFY(!run.screenEnded());
        waitForTheEnd(run);
    }

    // SIGTERM or SIGINT end the screen cleanly: the services are disposed from the last created
    // (the broker session closes and its worker thread ends), the health monitor writes its
    // last summary, the log server gets what was still queued, and the exit status is 0.
    // The real program with a plain http:// log server and error reporter on a host that is
    // not loopback: one error line each at start naming the setting (never the address, which
    // holds the reporter's key), the link runs on, and nothing is sent to them.
    void plainHttpToARemoteHostIsRefused()
    {
        EndToEndRun run;
        run.setScreenEnvironment(QStringLiteral("GUEST_SCREEN_LOKI_BASE_URL"), QStringLiteral("http://logs.invalid"));
        run.setScreenEnvironment(QStringLiteral("GUEST_SCREEN_LOKI_USER"), QStringLiteral("screen"));
        run.setScreenEnvironment(QStringLiteral("GUEST_SCREEN_LOKI_PASSWORD"), QStringLiteral("loki-secret"));
        run.setScreenEnvironment(QStringLiteral("GUEST_SCREEN_SENTRY_DSN"), QStringLiteral("http://dsnkey42@errors.invalid/3"));
        startAndPlay(run);
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY2(waitFor([&] { return !run.applied().isEmpty(); }, kHalfwayMs), "no context was applied");
        QVERIFY(run.signalScreen(SIGTERM));
        QVERIFY2(waitFor([&] { return run.screenEnded(); }, 15000), qPrintable(run.screenLog().right(4000)));
        const QString log = run.screenLog();
        for (const QString &setting : {QStringLiteral("loki_base_url"), QStringLiteral("sentry_dsn")}) {
            const QStringList lines = log.split(u'\n').filter(
                setting + QStringLiteral(" is a plain http:// address of a host that is not loopback: refused"));
            QVERIFY2(lines.size() == 1, qPrintable(setting + QStringLiteral("\n") + log.left(6000)));
            QVERIFY(lines.first().contains(QStringLiteral("[E]")));
        }
        QVERIFY(!log.contains(QStringLiteral("dsnkey42")));
        // The push at the end failed with the reason instead of going out in the clear.
        QVERIFY2(log.contains(QStringLiteral("Plain http:// to [logs.invalid] is refused")), qPrintable(log.right(4000)));
    }

    void theScreenEndsCleanlyOnASignal_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("name");
        QTest::newRow("SIGTERM") << int(SIGTERM) << "SIGTERM";
        QTest::newRow("SIGINT") << int(SIGINT) << "SIGINT";
    }

    void theScreenEndsCleanlyOnASignal()
    {
        QFETCH(int, signal);
        QFETCH(QString, name);
        FakeLoki loki;
        EndToEndRun run;
        run.setScreenEnvironment(QStringLiteral("GUEST_SCREEN_LOKI_BASE_URL"), loki.baseUrl());
        run.setScreenEnvironment(QStringLiteral("GUEST_SCREEN_LOKI_USER"), QStringLiteral("screen"));
        run.setScreenEnvironment(QStringLiteral("GUEST_SCREEN_LOKI_PASSWORD"), QStringLiteral("loki-secret"));
        startAndPlay(run);
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY2(waitFor([&] { return !run.applied().isEmpty(); }, kHalfwayMs), "no context was applied");

        QVERIFY(run.signalScreen(signal));
        QVERIFY2(waitFor([&] { return run.screenEnded(); }, 15000), qPrintable(run.screenLog().right(4000)));
        QCOMPARE(run.screenExitStatus(), QProcess::NormalExit);
        QCOMPARE(run.screenExitCode(), 0);

        const QString log = run.screenLog();
        const qsizetype asked = log.indexOf(QStringLiteral("Завершение работы [%1]").arg(name));
        QVERIFY2(asked >= 0, qPrintable(log.right(4000)));
        const qsizetype stopped = log.indexOf(QStringLiteral("Rabbit stopListen запрошен"), asked);
        const qsizetype joined = log.indexOf(QStringLiteral("AMQP поток клиента завершен"), stopped);
        const qsizetype summary = log.indexOf(QStringLiteral("Сводка состояния подключения"), asked);
        const qsizetype disposed = log.indexOf(QStringLiteral("Завершение работы: сервисы освобождены"), asked);
        QVERIFY2(stopped > asked && joined > stopped && summary > stopped && disposed > joined && disposed > summary,
                 qPrintable(log.mid(asked)));
        // The last summary reached the log server before the program ended.
        QVERIFY2(!loki.acceptedLines().filter(QStringLiteral("Сводка состояния подключения")).isEmpty(),
                 qPrintable(QString::number(loki.pushes().size())));
    }

    void theScreenCatchesUpAfterTheBrokerClosesItsConnections()
    {
        EndToEndRun run;
        startAndPlay(run);
        if (QTest::currentTestFailed()) {
            return;
        }
        // Halfway through the order, the broker drops every connection: the screen's and the
        // simulator's.
        QVERIFY2(waitFor([&] { return publishedCount(run) >= 6; }, kHalfwayMs), "the scenario did not get halfway");
        TestBroker::closeAllConnections();
        waitForTheEnd(run);
        if (QTest::currentTestFailed()) {
            return;
        }

        // The screen came back by itself and went on in order, without going back in time. (On
        // a loaded machine the broker's command line can take so long that the scenario ends
        // before the connections close: the rebuild then comes after the last context.)
        QVERIFY2(waitFor([&] { return run.screenLog().count(QStringLiteral("Rabbit startListen запрошен")) >= 2; },
                         kRelistenMs),
                 qPrintable(QStringLiteral("the screen did not listen again:\n") + run.screenLog().right(6000)));
        const auto published = run.published();
        const auto applied = run.applied();
        QVERIFY(std::is_sorted(applied.begin(), applied.end()));
        QVERIFY(std::adjacent_find(applied.begin(), applied.end()) == applied.end());
        for (const QDateTime &time : applied) {
            QVERIFY2(published.contains(time), qPrintable(time.toString(Qt::ISODateWithMs)));
        }
        // And ended on the idle carousel.
        QVERIFY2(waitFor([&] { return !run.screenshots(QStringLiteral("*-idle.png")).isEmpty(); }, kIdleShownMs),
                 "the screen did not show the idle carousel");
    }
};

GS_TEST_MAIN(TestEndToEnd)
#include "test_end_to_end.moc"
