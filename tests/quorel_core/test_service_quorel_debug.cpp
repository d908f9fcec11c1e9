/*
 * Exercises the debug settings service over a real settings file in a temporary folder, checking
 * both its answers and what it leaves in the store. A DebugWorld owns what the service shares with
 * its surroundings: the store, the slow-request simulation and the list filled by the logger
 * callback. Tests that need stored values write them before they build the service, which stands
 * for a restart with those settings.
 */
#include "quorel/services/service_quorel_debug.h"
#include "support/rest/slow_request_simulation.h"
#include "support/storage/tools_storage.h"
#include "test_support.h"
#include "test_main.h"

#include <QtTest>

namespace {

// The service over a real store in a temporary data folder, recording its logger updates.
struct DebugWorld {
    // Members are initialised in this order, and the settings path below needs the folder, so the
    // environment has to come first.
    TestEnvironment env;
    std::shared_ptr<ToolsStorage> storage = std::make_shared<ToolsStorage>(env.dataDir() + QStringLiteral("/settings.ini"));
    std::shared_ptr<SlowRequestSimulation> slowRequests = std::make_shared<SlowRequestSimulation>();
    QList<bool> loggerUpdates;

    // Loading the store is a coroutine; it is waited for here, so a test can read and write values
    // as soon as it has a world.
    DebugWorld() { QCoro::waitFor(storage->init()); }

    // The callback keeps a pointer to this world, so the world must outlive the service. The tests
    // declare the service after the world, which destroys it first.
    std::unique_ptr<ServiceQuorelDebug> service()
    {
        return std::make_unique<ServiceQuorelDebug>(storage, slowRequests, [this](bool writeToFile) -> QCoro::Task<> {
            loggerUpdates.append(writeToFile);
            co_return;
        });
    }

    // The simulation as the request layer sees it.
    QString delayFor(const QString &uri) const
    {
        // An unset delay becomes "none" and not "0", so a missing delay can't pass for a delay of
        // zero.
        const auto delay = slowRequests->delayFor(uri);
        return delay ? QString::number(delay->count()) : QStringLiteral("none");
    }
};

} // namespace

class TestServiceQuorelDebug : public QObject {
    Q_OBJECT

private slots:
    // The debug switch is off while the service is locked, whatever is stored; start-up's call
    // unlocks it, and from then on the stored value counts.
    void debugSwitchWaitsForStartUp()
    {
        DebugWorld world;
        world.storage->putBool(QStringLiteral("ServiceQuorelDebug.keyDebugEnabled"), true);
        auto debug = world.service();
        QVERIFY(debug->isLocked());
        QVERIFY(!debug->isDebugEnabled());

        // The store already holds true, so what changes the answer here is the unlocking and not
        // the value.
        debug->setDebugEnabled(true);
        QVERIFY(!debug->isLocked());
        QVERIFY(debug->isDebugEnabled());
        QCOMPARE(world.storage->getBool(QStringLiteral("ServiceQuorelDebug.keyDebugEnabled")), true);

        // The home screen switches it off again.
        debug->setDebugEnabled(false);
        QVERIFY(!debug->isDebugEnabled());
        QCOMPARE(world.storage->getBool(QStringLiteral("ServiceQuorelDebug.keyDebugEnabled")), false);
    }

    // The slow-request simulation follows its three controls at once, and only a complete set
    // turns it on.
    void slowRequestsFollowTheControls_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("urlPart");
        QTest::addColumn<QString>("delayMs");
        QTest::addColumn<QString>("delayForTerminals");
        QTest::addColumn<QString>("delayForAuth");
        // The first four rows each break one control: no URL part, a delay of 0, a delay of
        // "soon", the switch off. The last two are complete sets.
        QTest::newRow("on without a URL part") << true << "" << "1500" << "none" << "none";
        QTest::newRow("a delay of 0") << true << "terminals" << "0" << "none" << "none";
        QTest::newRow("a delay that is no number") << true << "terminals" << "soon" << "none" << "none";
        QTest::newRow("off") << false << "terminals" << "1500" << "none" << "none";
        QTest::newRow("on, only the matching URLs") << true << "terminals" << "1500" << "1500" << "none";
        QTest::newRow("the URL part in any case") << true << "TERMINALS" << "250" << "250" << "none";
    }

    void slowRequestsFollowTheControls()
    {
        QFETCH(bool, enabled);
        QFETCH(QString, urlPart);
        QFETCH(QString, delayMs);
        DebugWorld world;
        auto debug = world.service();
        // The switch goes last, so in the complete rows this final call finds the URL part and the
        // delay in place.
        debug->setSlowRequestsUrl(urlPart);
        debug->setSlowRequestsMs(delayMs);
        debug->setSlowRequests(enabled);
        QTEST(world.delayFor(QStringLiteral("http://127.0.0.1/api/terminals/connect")), "delayForTerminals");
        QTEST(world.delayFor(QStringLiteral("http://127.0.0.1/auth/token")), "delayForAuth");
        // The getters give back the text as entered: "soon" is still returned although it starts
        // no delay.
        QCOMPARE(debug->getSlowRequestsUrl(), urlPart);
        QCOMPARE(debug->getSlowRequestsMs(), delayMs);
        QCOMPARE(debug->isSlowRequests(), enabled);
    }

    // After a restart with the simulation stored on, it stays off until a control changes.
    void slowRequestsStartOff()
    {
        DebugWorld world;
        world.storage->putBool(QStringLiteral("ServiceDebug.keySlowRequests"), true);
        world.storage->putString(QStringLiteral("ServiceDebug.keySlowRequestsUrl"), QStringLiteral("terminals"));
        world.storage->putString(QStringLiteral("ServiceDebug.keySlowRequestsMs"), QStringLiteral("1500"));
        auto debug = world.service();
        QCOMPARE(world.delayFor(QStringLiteral("/api/terminals")), QStringLiteral("none"));
        // Changing one control applies all three: the stored switch and "terminals" take effect
        // together with the new 2000, which replaces the stored 1500.
        debug->setSlowRequestsMs(QStringLiteral("2000"));
        QCOMPARE(world.delayFor(QStringLiteral("/api/terminals")), QStringLiteral("2000"));
    }

    // The file logging switch is stored, and the log file output follows it.
    void fileLoggingSwitch()
    {
        DebugWorld world;
        auto debug = world.service();
        QVERIFY(!debug->isSavedLogsInFile());
        // Applying reports the current value to the logger without switching it, which gives the
        // first false in the list checked below.
        QCoro::waitFor(debug->applySavedLogsInFile());
        QCoro::waitFor(debug->switchSavedLogsInFile());
        QVERIFY(debug->isSavedLogsInFile());
        QCOMPARE(world.storage->getBool(QStringLiteral("ServiceDebug.keyCachedLogsInFile")), true);
        QCoro::waitFor(debug->switchSavedLogsInFile());
        QCOMPARE(world.storage->getBool(QStringLiteral("ServiceDebug.keyCachedLogsInFile")), false);
        QCOMPARE(world.loggerUpdates, (QList<bool>{false, true, false}));
    }

    void standardDesignSwitch()
    {
        DebugWorld world;
        auto debug = world.service();
        QVERIFY(!debug->isUseDefaultConfig());
        debug->setUseDefaultConfig(true);
        QVERIFY(debug->isUseDefaultConfig());
        // The design service's source for the standard design reads this same key, so renaming it
        // on one side would cut the switch off from the design.
        QCOMPARE(world.storage->getBool(QStringLiteral("ServiceQuorelDebug.keyUseDefaultConfig")), true);
    }
};

GS_TEST_MAIN(TestServiceQuorelDebug)
#include "test_service_quorel_debug.moc"
