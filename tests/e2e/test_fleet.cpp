// A small restaurant chain on one broker: ten guest screens (as programs, offscreen) on ten POS
// terminals of the simulator lose the broker together when its application restarts (stop,
// 20 s, start). Every screen must subscribe again and show the context published after the
// restart, and none may end. The short form of bench/run-fleet.

#include "fleet_run.h"

#include <QtTest>

namespace {

constexpr int kScreens = 10;
constexpr int kBrokerDownSeconds = 20;

} // namespace

class TestFleet : public QObject {
    Q_OBJECT

private slots:
    void everyScreenComesBackAfterABrokerRestart()
    {
        FleetRun fleet(FleetRun::Options{.screens = kScreens, .jitter = true, .brokerDir = QStringLiteral(GUEST_SCREEN_BROKER_DIR)});
        QVERIFY2(fleet.start(240000), qPrintable(fleet.error() + QStringLiteral("\n") + fleet.screenLog(0).right(3000)));

        // Before the fault, the fleet shows what the POS publishes.
        QVERIFY(fleet.publishNext().has_value());
        QCOMPARE(fleet.publishToApplied(60000).size(), kScreens);

        const FleetRun::Recovery recovery = fleet.restartBroker(kBrokerDownSeconds, 240000);
        QVERIFY2(recovery.missing == 0, qPrintable(QStringLiteral("%1 of %2 screens did not come back; simulator:\n%3")
                                                       .arg(recovery.missing)
                                                       .arg(kScreens)
                                                       .arg(fleet.simulatorLog().right(4000))));
        QCOMPARE(recovery.backMs.size(), kScreens);
        // The fleet reconnected through the broker's port, and every screen connected and
        // subscribed at the backend again.
        QVERIFY(recovery.fromFault.brokerAttempts >= kScreens);
        QVERIFY(recovery.fromFault.connects >= kScreens);
        QVERIFY(recovery.fromFault.subscribes >= kScreens);
        QCOMPARE(fleet.endedScreens(), 0);

        // And it goes on showing what comes next.
        QVERIFY(fleet.publishNext().has_value());
        QCOMPARE(fleet.publishToApplied(60000).size(), kScreens);
        qInfo("fleet of %d back after the broker restart: first %lld ms, last %lld ms; peak connects %d/s, broker attempts %d/s",
              kScreens, recovery.backMs.first(), recovery.backMs.last(), recovery.fromFault.peakConnects, recovery.fromFault.peakBrokerAttempts);
    }
};

int main(int argc, char *argv[])
{
    // Starting the fleet and its recovery outlast Qt Test's limit for one function (5 minutes).
    qputenv("QTEST_FUNCTION_TIMEOUT", QByteArray::number(15 * 60 * 1000));
    QCoreApplication application(argc, argv);
    TestFleet test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_fleet.moc"
