/*
 * Exercises the debug tools from the page's state object up to the full window. DebugWorld sets up
 * the services with fakes around them, and each test builds a TestEnvironment, then a DebugWorld,
 * then a QmlScene if it needs the real view; they are destroyed in reverse, so the scene goes
 * before its services. The earlier tests call the state objects directly and read the result back
 * from storage, the design or a fake server. The later ones go through the window, where every
 * debug screen is reached by way of the PIN dialog. Time is stepped by hand: animate for the
 * animations, the environment's clock for timers.
 */
#include "quorel/services/service_quorel_build_config.h"
#include "quorel/registration/white_label_registration.h"
#include "quorel/services/service_quorel_debug.h"
#include "quorel/services/service_quorel_design.h"
#include "core/models/auth_data/auth_data.h"
#include "core/services/service_auth.h"
#include "views/debug/debug_config_secret.h"
#include "views/debug/debug_overlay_model.h"
#include "views/debug/screen_debug_data_state.h"
#include "views/debug/screen_debug_state.h"
#include "views/service/screen_logs_state.h"
#include "views/order/widget_order_model.h"
#include "views/debug/widget_tools_figma_model.h"
#include "link_world.h"
#include "fake_config_server.h"
#include "fake_figma_api.h"
#include "qml_scene.h"
#include "support/figma/tools_figma.h"
#include "support/rest/slow_request_simulation.h"
#include "support/storage/tools_storage.h"
#include "support/tools/tools_navigator.h"
#include "view_world.h"
#include "test_main.h"

#include <QQuickWindow>
#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// The directory comes from the build as a macro.
const QString kScreenshots = QStringLiteral(GUEST_SCREEN_SCREENSHOT_DIR);
// The fake API and the tool are given the same token, and exportsShowNoSecret later searches the
// saved files for it.
const QByteArray kFigmaToken = "figd_debug-screens-token-0123456789abcdefgh";
// Sent whole as the authorization header. The tests look for the part after the scheme word in
// logs and exports, because that part must not appear there.
const QString kConfigSecret = QStringLiteral("Api-Key 12345678.fedcbafedcbafedcbafedcbafedcbafe");
// Both the configured default PIN and what typePin types unless told otherwise.
const QString kPin = QStringLiteral("2468");

// The views' services, a settings store, recording presenters, the debug service (its logger
// updates recorded) and the design overlay tool against its API fake.
struct DebugWorld {
    explicit DebugWorld(const QString &pin = kPin)
    {
        // Has to come first, since the storage and the other services asked for below are
        // registered here.
        registerViewServices();
        // A fixed terminal id, so that the pictures of the debug data stay the same run to run.
        di::get<ToolsStorage>()->putString(QStringLiteral("ServiceTerminals.keyTerminalId"),
                                           QStringLiteral("0f6d2c1e-5a4b-4c3d-8e9f-102132435465"));
        di::get<ToolsStorage>()->sync();
        // Held in an optional so that it is built at this point and not with the other members: it
        // needs the view services registered and the terminal id already stored. The pin may be
        // empty, which stands for a product without a usable PIN.
        backend.emplace(false, QHash<QString, QString>{{QStringLiteral("default_settings_pin"), pin}});
        // No PIN of the terminal's own: the product's default is asked for.
        backend->terminals.setTerminalConfigData("{}");
        // The white-label core as the program registers it, with the test's log file switch.
        registerWhiteLabel(ServiceRegistry::instance(), WhiteLabelEdges{[this](bool writeToFile) -> QCoro::Task<> {
                               loggerUpdates.append(writeToFile);
                               co_return;
                           }});
        // As start-up does with the settings' token and address.
        di::get<ToolsFigma>()->init(QString::fromLatin1(kFigmaToken), figmaApi.baseUrl());
        // Every test starts with the debug switch off, so one that needs the bug icon has to turn
        // it on itself.
        di::get<ServiceQuorelDebug>()->setDebugEnabled(false);
    }
    // Debug mode is static state of the class and outlives the environment; left on, it would
    // carry over into the next test.
    ~DebugWorld() { ServiceQuorelBuildConfig::setDebugMode(false); }

    // Each call makes a fresh page over the same services, which is how the tests reopen the page.
    // The close callback counts into this object, so a page must not outlive the world it came
    // from.
    std::unique_ptr<ScreenDebugState> page()
    {
        return std::make_unique<ScreenDebugState>(viewServices(), [this] { ++closes; });
    }

    // Asks the registered simulation and not the page, so it shows what a request would really
    // meet. "none" keeps a missing delay apart from a delay of 0.
    static QString delayFor(const QString &uri)
    {
        const auto delay = di::get<SlowRequestSimulation>()->delayFor(uri);
        return delay ? QString::number(delay->count()) : QStringLiteral("none");
    }

    static QString storedString(const QString &key) { return di::get<ToolsStorage>()->getString(key); }

    // A member built before the constructor's body runs, so its address is ready for the
    // ToolsFigma set-up there.
    FakeFigmaApi figmaApi{kFigmaToken};
    // The terminal link without a broker: the home screen's debug data names its terminal.
    std::optional<LinkWorld> backend;
    // The values handed to the logger callback, in order; a test can thus also see a call too
    // many.
    QList<bool> loggerUpdates;
    // How often a page asked the program to close.
    int closes = 0;
};

// Returns the labels of all selected pills and not just the first, so a comparison with a list of
// one also proves that no second pill is lit.
QStringList selectedPills(const QVariantList &pills)
{
    QStringList selected;
    for (const QVariant &pill : pills) {
        if (pill.toMap().value(QStringLiteral("selected")).toBool()) {
            selected.append(pill.toMap().value(QStringLiteral("label")).toString());
        }
    }
    return selected;
}

// Null when no page is open over the home screen; the tests use that to check that nothing was
// opened.
NavigatorRoute *topRoute()
{
    return di::get<ToolsNavigator>()->top();
}

// The PIN dialog is on top: types `pin` on the keyboard and presses Enter, as staff do.
bool typePin(QmlScene &scene, TestEnvironment &env, const QString &pin = kPin)
{
    // Refuses to type when another page or none is on top, so that the keys cannot land elsewhere
    // and the calling test fails at this step.
    if (!topRoute() || topRoute()->name() != QStringLiteral("settings_pin")) {
        return false;
    }
    // Lets the dialog finish opening before keys are sent.
    scene.animate(400);
    // The window's activation gives the hidden field the focus again after 10 ms.
    env.clock().advance(std::chrono::milliseconds(10));
    scene.settle();
    for (const QChar c : pin) {
        // The keys go to the window, which hands them to the item with the focus; hence the wait
        // for the focus above.
        QTest::keyClick(scene.window(), c.toLatin1());
    }
    QTest::keyClick(scene.window(), Qt::Key_Return);
    // Covers the dialog's closing and the opening of the page behind it.
    scene.animate(400);
    return true;
}


// A link to one node of a fixed design file; the fake API answers for it, no real request is
// meant.
QString figmaLink(const QString &nodeId)
{
    return QStringLiteral("https://www.figma.com/design/Frame42/Guest-screen?node-id=%1").arg(nodeId);
}

} // namespace

// The data-driven tests keep one row per rule, so a failing row names the rule that was broken.
class TestDebugScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Set once, before any test creates services or a scene, so that the run does not depend
        // on a keychain of the machine.
        qputenv("GUEST_SCREEN_KEYCHAIN", "off");
        QmlScene::prepareEnvironment();
    }

    // The simulation follows the page's three controls at once: on only with a URL part and a
    // delay above zero.
    void slowRequestsFollowThePage_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("delay");

        // Without a URL part the switch alone slows nothing, rather than slowing every request.
        QTest::newRow("switch without a URL part") << QStringList{"on"} << "none";
        QTest::newRow("delay of zero") << QStringList{"on", "url:terminals", "ms:0"} << "none";
        // The text has to be digits throughout; "1.5s" is not read as 1 or as 1.5 but gives no
        // delay.
        QTest::newRow("delay not digits") << QStringList{"on", "url:terminals", "ms:1.5s"} << "none";
        QTest::newRow("URL part and delay") << QStringList{"on", "url:terminals", "ms:1500"} << "1500";
        // The address asked about below contains "terminals" and not "payloads", so the simulation
        // is on but does not apply to it.
        QTest::newRow("other URL") << QStringList{"on", "url:payloads", "ms:1500"} << "none";
        QTest::newRow("switched off again") << QStringList{"on", "url:terminals", "ms:1500", "off"} << "none";
    }

    void slowRequestsFollowThePage()
    {
        QFETCH(QStringList, steps);
        TestEnvironment env;
        DebugWorld world;
        auto page = world.page();
        // Each step is a small command: "on" and "off" work the switch, "url:" and "ms:" carry the
        // text typed after the colon. Whatever is neither a switch nor "url:" is taken as a delay,
        // so a new kind of step needs its own branch.
        for (const QString &step : steps) {
            if (step == QStringLiteral("on") || step == QStringLiteral("off")) {
                page->onSlowRequestsChanged(step == QStringLiteral("on"));
            } else if (step.startsWith(QStringLiteral("url:"))) {
                page->onSlowRequestsUrlEdited(step.mid(4));
            } else {
                page->onSlowRequestsMsEdited(step.mid(3));
            }
        }
        QTEST(DebugWorld::delayFor(QStringLiteral("https://pos.example/api/terminals/7")), "delay");
        // The page shows the stored values when it is opened again.
        auto again = world.page();
        // The switch keeps its own position even where the simulation has no effect: the first row
        // expects it on although its delay is "none".
        QCOMPARE(again->slowRequests(), steps.contains(QStringLiteral("on")) && !steps.contains(QStringLiteral("off")));
    }

    void presetAndThemePillsOverrideTheDesign()
    {
        TestEnvironment env;
        DebugWorld world;
        auto page = world.page();
        // Connected before the first tap, so that each rebuild caused by the page is counted.
        QSignalSpy rebuilt(di::get<ServiceQuorelDesign>().get(), &ServiceQuorelDesign::designChanged);
        QCOMPARE(selectedPills(page->presetButtons()), QStringList{"Default"});

        // The pills are addressed by position; 3 is "modern" in this list, and 0 is "Default",
        // which removes the override.
        page->onPresetTap(3);
        QCOMPARE(page->currentPresetText(), QStringLiteral("Current preset: modern"));
        QCOMPARE(selectedPills(page->presetButtons()), QStringList{"modern"});
        // The selected pill again applies the same override and still rebuilds.
        page->onPresetTap(3);
        QCOMPARE(rebuilt.size(), 2);

        // The theme has its own list, where position 2 is "dark". The two overrides are
        // independent and are taken back separately below.
        page->onThemeTap(2);
        QCOMPARE(page->currentThemeText(), QStringLiteral("Current theme: dark"));
        QCOMPARE(selectedPills(page->themeButtons()), QStringList{"dark"});
        page->onThemeTap(0);
        page->onPresetTap(0);
        QCOMPARE(selectedPills(page->presetButtons()), QStringList{"Default"});
        QCOMPARE(selectedPills(page->themeButtons()), QStringList{"Default"});
        // The pill and the text tell different things: the pill shows that nothing is overridden,
        // the text names the preset then in force, "basic".
        QCOMPARE(page->currentPresetText(), QStringLiteral("Current preset: basic"));
    }

    void standardDesignSwitchHidesTheConfigSource()
    {
        TestEnvironment env;
        DebugWorld world;
        auto page = world.page();
        QVERIFY(page->showConfigSource());
        // Created after the world is set up, so only the rebuild caused by the switch is counted.
        QSignalSpy rebuilt(di::get<ServiceQuorelDesign>().get(), &ServiceQuorelDesign::designChanged);
        page->onUseDefaultConfigChanged(true);
        QVERIFY(!page->showConfigSource());
        // Read from storage and not from the page, to show that the choice was written down.
        QCOMPARE(di::get<ToolsStorage>()->getBool(QStringLiteral("ServiceQuorelDebug.keyUseDefaultConfig")), true);
        QCOMPARE(rebuilt.size(), 1);
        page->onUseDefaultConfigChanged(false);
        QVERIFY(page->showConfigSource());
    }

    // A configuration from the server takes over and is remembered; the built-in one comes back
    // and the program is asked to close.
    void configFromTheServerAndBack()
    {
        TestEnvironment env;
        DebugWorld world;
        FakeConfigServer server;
        // The preset sits under general_config and config in the answer; the check of presetName
        // below proves that the whole path was followed.
        server.reply(200, R"({"general_config":{"config":{"preset":"modern"}}})");
        const QString url = server.baseUrl() + QStringLiteral("/api/v01/config-app/5d0c/");
        auto page = world.page();
        page->setConfigUrl(url);
        page->setConfigSecret(kConfigSecret);
        // Typing an address is not enough for the way back to be offered; it appears only once a
        // configuration was loaded.
        QVERIFY(!page->showBuiltInConfig());

        // Runs the coroutine to its end, so the checks below see the finished load.
        waitTask(page->loadBuildConfig());
        QCOMPARE(server.requests().size(), 1);
        // The key goes out exactly as typed, its scheme word included.
        QCOMPARE(server.requests().first().authorization, kConfigSecret.toUtf8());
        QVERIFY(ServiceQuorelBuildConfig::debugMode());
        QCOMPARE(ServiceQuorelBuildConfig::debugUrl(), url);
        QCOMPARE(DebugWorld::storedString(QStringLiteral("ServiceQuorelAdapter.keyDebugUrl")), url);
        QCOMPARE(DebugWorld::storedString(QStringLiteral("ServiceQuorelAdapter.keyDebugSecret")), kConfigSecret);
        QCOMPARE(di::get<ServiceQuorelDesign>()->presetName(), QStringLiteral("modern"));
        QCOMPARE(world.backend->flushbar->messages.last().text, QStringLiteral("Конфиг обновлен"));
        // The progress indicator was closed again after the load.
        QCOMPARE(world.backend->progress->openCount(), 0);
        QVERIFY(page->showBuiltInConfig());
        // Looks for a piece of the key rather than the whole, so a log line with a shortened key
        // would be noticed too.
        QVERIFY(!env.log().all().contains(QStringLiteral("fedcbafedcba")));

        // A page opened later shows the stored address, never the stored key; with the field
        // left empty the stored key goes to the stored server alone.
        auto later = world.page();
        QCOMPARE(later->configUrl(), url);
        QCOMPARE(later->configSecret(), QString());
        waitTask(later->loadBuildConfig());
        QCOMPARE(server.requests().size(), 2);
        QCOMPARE(server.requests().last().authorization, kConfigSecret.toUtf8());
        // A second server with its own address. The page is given this address and no key, and the
        // stored key must not be sent along: the request arrives with an empty authorization.
        FakeConfigServer other;
        other.reply(200, R"({"general_config":{"config":{"preset":"modern"}}})");
        auto elsewhere = world.page();
        elsewhere->setConfigUrl(other.baseUrl() + QStringLiteral("/api/v01/config-app/5d0c/"));
        waitTask(elsewhere->loadBuildConfig());
        QCOMPARE(other.requests().size(), 1);
        QCOMPARE(other.requests().first().authorization, QByteArray());

        waitTask(later->useBuiltInConfig());
        QVERIFY(!ServiceQuorelBuildConfig::debugMode());
        // The entries are gone and not merely empty: getStringNullable tells these two apart,
        // getString would not show it.
        QVERIFY(di::get<ToolsStorage>()->getStringNullable(QStringLiteral("ServiceQuorelAdapter.keyDebugUrl")) == std::nullopt);
        QVERIFY(di::get<ToolsStorage>()->getStringNullable(QStringLiteral("ServiceQuorelAdapter.keyDebugSecret")) == std::nullopt);
        QCOMPARE(later->configUrl(), QString());
        QCOMPARE(later->configSecret(), QString());
        // Only the return to the built-in configuration asks for a close; the three loads before
        // it did not.
        QCOMPARE(world.closes, 1);
    }

    // The key sent with a configuration fetch: the typed one, else the stored one to the stored
    // server only.
    void debugConfigSecretGoesToItsServerOnly_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("storedUrl");
        QTest::addColumn<QString>("sent");
        // The address the stored key belongs to. Most rows vary one part of it and ask whether the
        // key still goes along.
        const QString stored = QStringLiteral("https://config.example/api/v01/config-app/5d0c/");
        // A key typed by hand is meant for the typed address, so no comparison with the stored
        // server takes place.
        QTest::newRow("typed wins") << "typed" << "https://other.example/x" << stored << "typed";
        // Only the server counts; another path on it still gets the key.
        QTest::newRow("stored server, other path") << "" << "https://config.example/api/v01/config-app/77/" << stored << "stored";
        // Host names are compared without regard to case.
        QTest::newRow("host in capitals") << "" << "https://CONFIG.example/a" << stored << "stored";
        QTest::newRow("other host") << "" << "https://attacker.example/api/v01/config-app/5d0c/" << stored << "";
        // What stands before the @ is user information, so the real host is the one after it and
        // the key stays here. Comparing the beginning of the text would get this wrong.
        QTest::newRow("host as a user part") << "" << "https://config.example@attacker.example/" << stored << "";
        // Scheme, host and port all have to match. The stored address has no port, which means 443
        // for https, so 8443 is another server; the next row differs only in the scheme.
        QTest::newRow("other port") << "" << "https://config.example:8443/a" << stored << "";
        QTest::newRow("plain http") << "" << "http://config.example/a" << stored << "";
        QTest::newRow("nothing stored") << "" << stored << "" << "";
        // Without a scheme the text names no host, so nothing matches and no key is sent.
        QTest::newRow("not an address") << "" << "config.example" << stored << "";
    }

    void debugConfigSecretGoesToItsServerOnly()
    {
        QFETCH(QString, typed);
        QFETCH(QString, url);
        QFETCH(QString, storedUrl);
        QFETCH(QString, sent);
        // choose is a plain function of its four arguments, so no environment is needed; the last
        // one is the stored key.
        QCOMPARE(DebugConfigSecret::choose(typed, url, storedUrl, QStringLiteral("stored")), sent);
    }

    // A failed load keeps the configuration in force and the stored source.
    void failedConfigLoadChangesNothing()
    {
        TestEnvironment env;
        DebugWorld world;
        // Written straight to storage, as an earlier successful load would have left it, to see
        // that the failed one does not overwrite it.
        di::get<ToolsStorage>()->putString(QStringLiteral("ServiceQuorelAdapter.keyDebugUrl"), QStringLiteral("https://old/"));
        di::get<ToolsStorage>()->putString(QStringLiteral("ServiceQuorelAdapter.keyDebugSecret"), QStringLiteral("old-secret"));
        FakeConfigServer server;
        server.reply(404, R"({"detail":"Not found."})");
        auto page = world.page();
        page->setConfigUrl(server.baseUrl() + QStringLiteral("/api/v01/config-app/none/"));
        page->setConfigSecret(kConfigSecret);

        waitTask(page->loadBuildConfig());
        // Debug mode has to stay off: switching it on before the answer has been checked would
        // leave the program on a source that gave nothing.
        QVERIFY(!ServiceQuorelBuildConfig::debugMode());
        QCOMPARE(DebugWorld::storedString(QStringLiteral("ServiceQuorelAdapter.keyDebugUrl")), QStringLiteral("https://old/"));
        QCOMPARE(DebugWorld::storedString(QStringLiteral("ServiceQuorelAdapter.keyDebugSecret")), QStringLiteral("old-secret"));
        QCOMPARE(world.backend->flushbar->messages.last().text,
                 QStringLiteral("Не удалось обновить build config. Ошибка в логах"));
        // The message on screen only points to the log, so the log has to hold the failure.
        QVERIFY(env.log().contains(QStringLiteral("Failed update build config")));
        // The indicator must close on the failure path as well, or it would stay over the page.
        QCOMPARE(world.backend->progress->openCount(), 0);
        QCOMPARE(world.closes, 0);
        // An error report is the likeliest place for a request's key to slip into the log.
        QVERIFY(!env.log().all().contains(QStringLiteral("fedcbafedcba")));
    }

    void otherSwitchesAndReset()
    {
        TestEnvironment env;
        DebugWorld world;
        auto page = world.page();
        QVERIFY(!page->savedLogsInFile());
        // Takes no value: the call flips the stored switch, here from off to on.
        page->onSavedLogsInFileChanged();
        // The logger is updated in a coroutine, so the check waits for it. The list must hold a
        // single true, which also rules out a second update.
        QTRY_COMPARE(world.loggerUpdates, QList<bool>{true});
        QVERIFY(page->savedLogsInFile());

        QVERIFY(!page->debugIcon());
        page->onDebugIconChanged(true);
        QVERIFY(page->debugIcon());

        world.backend->login();
        // Checks the starting point: without a token the reset below would prove nothing.
        QVERIFY(di::get<ServiceAuth>()->isContainsToken());
        page->onResetTap();
        QVERIFY(!di::get<ServiceAuth>()->isContainsToken());
        // The login is removed from storage as well as from memory, so a restart would not bring
        // it back.
        QVERIFY(di::get<ToolsStorage>()->getStringNullable(QStringLiteral("ServiceAuth.keyStorageAuthData")) == std::nullopt);
    }

    // A tap moves the image by 0.1; holding starts repeats of 0.2 every 15 ms after 500 ms; the
    // offset stays within -2000 … 4000.
    void figmaOffsetButtons_data()
    {
        QTest::addColumn<double>("start");
        QTest::addColumn<int>("direction");
        QTest::addColumn<int>("holdMs");
        QTest::addColumn<double>("expected");

        // 100 ms is shorter than the delay before repeating, so this is still a tap.
        QTest::newRow("tap plus") << 0.0 << 1 << 100 << 0.1;
        QTest::newRow("tap minus") << 0.0 << -1 << 0 << -0.1;
        // After the first 500 ms another 500 remain, which hold 33 repeats of 15 ms: 33 × 0.2 =
        // 6.6. The 0.1 of a tap is not added to a hold, or the result would be 6.7.
        QTest::newRow("hold plus for a second") << 0.0 << 1 << 1000 << 6.6;
        QTest::newRow("hold minus for a second") << 10.0 << -1 << 1000 << 3.4;
        // One millisecond short of the delay no repeat has begun, and the release counts as a tap.
        QTest::newRow("just under the delay") << 0.0 << 1 << 499 << 0.1;
        // 1500 ms of repeating would add 100 × 0.2 = 20, but the offset stops at the upper limit.
        QTest::newRow("held at the top") << 3999.0 << 1 << 2000 << 4000.0;
        QTest::newRow("tapped at the bottom") << -2000.0 << -1 << 0 << -2000.0;
    }

    void figmaOffsetButtons()
    {
        QFETCH(double, start);
        QFETCH(int, direction);
        QFETCH(int, holdMs);
        QFETCH(double, expected);
        TestEnvironment env;
        DebugWorld world;
        WidgetToolsFigmaModel tools(viewServices());
        tools.setOffset(start);
        tools.onPress(direction);
        env.clock().advance(std::chrono::milliseconds(holdMs));
        tools.onRelease();
        // Time goes on after the release; a repeat that had not been stopped would move the offset
        // further and fail the next line.
        env.clock().advance(1s);
        // Adding 0.1 and 0.2 repeatedly is not exact in binary, so the values are compared with a
        // tolerance.
        QVERIFY2(qAbs(tools.offset() - expected) < 1e-6, qPrintable(QString::number(tools.offset())));
        // The setter keeps the limits too, not only the buttons. The opacity below is likewise
        // held at 1.
        tools.setOffset(5000);
        QCOMPARE(tools.offset(), 4000.0);
        tools.setAlpha(1.5);
        QCOMPARE(tools.alphaText(), QStringLiteral("1.00"));
    }

    // The bug icon shows once the debug switch is on; its tap opens the data behind the home
    // screen, whose export goes to "debug.txt"; dragging it hides it.
    void debugOverlayShowsTheHomeData()
    {
        TestEnvironment env;
        DebugWorld world;
        QmlScene scene(QSize(1024, 768));
        // Gives the home screen an order, whose number is later searched for in the debug data.
        storeContextJson(R"({"terminalId":"pos-1","orderOpened":true,"order":{"number":"147"}})");
        scene.settle();
        // The overlay may be in the tree already; what counts is that its icon is not visible
        // while the switch is off.
        QVERIFY(scene.findVisible(QStringLiteral("debugOverlayIcon")).isEmpty());

        di::get<ServiceQuorelDebug>()->setDebugEnabled(true);
        scene.settle();
        const QList<QQuickItem *> icons = scene.findVisible(QStringLiteral("debugOverlayIcon"));
        QCOMPARE(icons.size(), 1);
        QQuickItem *icon = icons.first();
        QCOMPARE(icon->property("color").value<QColor>(), QColor::fromRgbF(0, 0, 0, 0.12f));
        // The centre is worked out in window coordinates, which the mouse events below need.
        const QPoint center = icon->mapToScene(QPointF(icon->width() / 2, icon->height() / 2)).toPoint();
        // The centre has to be at (1000, 744): 4 px from the right and bottom edges plus half of a
        // 40 px icon.
        QCOMPARE(center, QPoint(1024 - 4 - 20, 768 - 4 - 20));

        // A real click on the window, so the icon's own input handling is part of the test.
        QTest::mouseClick(scene.window(), Qt::LeftButton, {}, center);
        scene.animate(400);
        // The PIN first, then the data.
        QVERIFY(typePin(scene, env));
        QVERIFY(topRoute());
        auto *data = qobject_cast<ScreenDebugDataState *>(topRoute()->viewModel());
        QVERIFY(data);
        // The data screen is titled after the screen whose data it shows.
        QCOMPARE(data->title(), QStringLiteral("ScreenHome"));
        QVERIFY(!scene.findVisible(QStringLiteral("debugDataRow")).isEmpty());
        // The search narrows the export as well as the list on screen, which the contents of the
        // file prove below.
        data->onSearchTextChanged(QStringLiteral("147"));
        scene.settle();
        const QString saved = data->onShareTap();
        QVERIFY(saved.endsWith(QStringLiteral("/debug.txt")));
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Only the item with a match, and of its values only the matching lines.
        const QString exported = QString::fromUtf8(file.readAll());
        QVERIFY2(exported.startsWith(QStringLiteral("\ncontext:\norder  {")), qPrintable(exported));
        QVERIFY(exported.contains(QStringLiteral("\nnumber: 147\n")));
        QVERIFY(!exported.contains(QStringLiteral("terminalId")));
        scene.writeScreenshot(kScreenshots, QStringLiteral("debug-data-search"));

        // Back to the home screen, so that the drag below meets the icon and not the page over it.
        di::get<ToolsNavigator>()->pop();
        scene.animate(400);
        QVERIFY(!topRoute());

        // A drag hides the icon until the overlay is built anew.
        QTest::mousePress(scene.window(), Qt::LeftButton, {}, center);
        // The pointer moves 100 px to the left in ten steps, like a hand, so that the movement is
        // seen as a drag and not as one jump.
        for (int step = 1; step <= 10; ++step) {
            QTest::mouseMove(scene.window(), center - QPoint(step * 10, 0));
        }
        QTest::mouseRelease(scene.window(), Qt::LeftButton, {}, center - QPoint(100, 0));
        scene.settle();
        QVERIFY(scene.findVisible(QStringLiteral("debugOverlayIcon")).isEmpty());
        // The release at the end of a drag must not count as a tap, so no PIN dialog may be open.
        QVERIFY(!topRoute());
    }

    // The overlay's long press opens the debug page; the page draws every section.
    void debugPageShowsItsSections()
    {
        TestEnvironment env;
        DebugWorld world;
        QmlScene scene(QSize(1024, 768));
        scene.settle();
        // The model is an object below the named overlay item; it is found by its type, since it
        // has no place in the visual tree that find walks.
        auto overlays = scene.find(QStringLiteral("homeDebugOverlay"))->findChildren<DebugOverlayModel *>();
        QVERIFY(!overlays.isEmpty());
        // The handler is called directly, which spares the test holding the button down for the
        // length of a long press.
        overlays.first()->onLongPress();
        scene.animate(400);
        QVERIFY(typePin(scene, env));
        QVERIFY(topRoute());
        auto *page = qobject_cast<ScreenDebugState *>(topRoute()->viewModel());
        QVERIFY(page);
        QCOMPARE(scene.findVisible(QStringLiteral("debugCurrentPreset")).value(0)->property("text").toString(),
                 QStringLiteral("Current preset: basic"));
        for (const QString &name : {QStringLiteral("debugPreset_Default"), QStringLiteral("debugPreset_modern"),
                                    QStringLiteral("debugTheme_dark"), QStringLiteral("debugConfigUrl"),
                                    QStringLiteral("debugConfigSecret"), QStringLiteral("debugLoadConfig"),
                                    QStringLiteral("figmaLink"), QStringLiteral("figmaSwitch"),
                                    QStringLiteral("debugSlowRequests"), QStringLiteral("debugSlowRequestsMs"),
                                    QStringLiteral("debugSavedLogsInFile"), QStringLiteral("debugReset")}) {
            // A name missing from the page gives null, for which isShown is false, so the failure
            // names the item either way.
            QVERIFY2(QmlScene::isShown(scene.find(name)), qPrintable(name));
        }
        // No configuration from a server is in force yet, so there is nothing to return from.
        QVERIFY(!QmlScene::isShown(scene.find(QStringLiteral("debugBuiltInConfig"))));
        // 2 is TextInput.Password: the key is shown as dots while it is typed.
        QCOMPARE(scene.find(QStringLiteral("debugConfigSecret"))->property("echoMode").toInt(), 2);
        scene.writeScreenshot(kScreenshots, QStringLiteral("debug-page"));

        // The page is changed through its state object, and the items have to follow through their
        // bindings.
        page->onUseDefaultConfigChanged(true);
        scene.settle();
        QVERIFY(!QmlScene::isShown(scene.find(QStringLiteral("debugConfigUrl"))));
        QVERIFY(!QmlScene::isShown(scene.find(QStringLiteral("debugLoadConfig"))));
        page->onUseDefaultConfigChanged(false);
        di::get<ToolsNavigator>()->pop();
        scene.animate(400);
        QVERIFY(!topRoute());

        // The order view's debug button opens the same page.
        auto orders = scene.find(QStringLiteral("widgetOrder"))->findChildren<WidgetOrderModel *>();
        QVERIFY(!orders.isEmpty());
        // From here the same page is reached from the order view, again with the PIN in between.
        orders.first()->onTapDebug();
        scene.animate(400);
        QVERIFY(typePin(scene, env));
        QVERIFY(topRoute());
        QCOMPARE(topRoute()->name(), QStringLiteral("debug"));
        // A second tap while a page is open does nothing.
        orders.first()->onTapDebug();
        scene.animate(400);
        // Still one page: a second one on top would make the depth 2.
        QCOMPARE(di::get<ToolsNavigator>()->depth(), 1);
        di::get<ToolsNavigator>()->pop();
        scene.animate(400);
    }

    // Every way to a debug screen from the guest's side asks for the PIN first: a wrong PIN or
    // the dialog closed beside it opens nothing, and with no usable PIN configured nothing
    // opens at all.
    void debugScreensAreBehindThePin_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("defaultPin");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("opened");
        // Three gestures with four outcomes each give twelve rows, so a new way to a debug screen
        // needs only its name here and a branch in the test.
        for (const char *gesture : {"order debug button", "icon long press", "icon tap"}) {
            const QString name = QString::fromLatin1(gesture);
            // The tap on the icon leads to the data screen; the other two gestures lead to the
            // debug page.
            const QString screen = name == QStringLiteral("icon tap") ? QStringLiteral("debugData") : QStringLiteral("debug");
            QTest::addRow("%s, right PIN", gesture) << name << kPin << kPin << screen;
            // A wrong PIN leaves the dialog open for another try, so the dialog is still the top
            // page.
            QTest::addRow("%s, wrong PIN", gesture) << name << kPin << QStringLiteral("1357") << QStringLiteral("settings_pin");
            // An empty "typed" means that the dialog is closed without typing, and an empty
            // "opened" means that no page is left.
            QTest::addRow("%s, closed beside", gesture) << name << kPin << QString() << QString();
            QTest::addRow("%s, no PIN configured", gesture) << name << QString() << QString() << QString();
        }
    }

    void debugScreensAreBehindThePin()
    {
        QFETCH(QString, gesture);
        QFETCH(QString, defaultPin);
        QFETCH(QString, typed);
        QFETCH(QString, opened);
        TestEnvironment env;
        // The row's PIN becomes the product default; empty, it leaves no PIN to ask for.
        DebugWorld world(defaultPin);
        QmlScene scene(QSize(1024, 768));
        storeContextJson(R"({"terminalId":"pos-1","orderOpened":true,"order":{"number":"147"}})");
        // The two icon gestures need the debug switch; the order view's button is tried under the
        // same conditions.
        di::get<ServiceQuorelDebug>()->setDebugEnabled(true);
        scene.settle();
        if (gesture == QStringLiteral("order debug button")) {
            auto orders = scene.find(QStringLiteral("widgetOrder"))->findChildren<WidgetOrderModel *>();
            QVERIFY(!orders.isEmpty());
            orders.first()->onTapDebug();
        } else {
            auto overlays = scene.find(QStringLiteral("homeDebugOverlay"))->findChildren<DebugOverlayModel *>();
            QVERIFY(!overlays.isEmpty());
            if (gesture == QStringLiteral("icon tap")) {
                // The result is true in the row without a PIN as well, where nothing opens, so it
                // does not tell whether a page came up.
                QVERIFY(overlays.first()->onTap());
            } else {
                overlays.first()->onLongPress();
            }
        }
        scene.animate(400);
        // With no PIN there is not even a dialog, so the row ends here and does not go on to type.
        if (defaultPin.isEmpty()) {
            QVERIFY(!topRoute());
            return;
        }
        // An absent page becomes an empty name, so a failure is reported as a comparison instead
        // of a null access.
        QCOMPARE(topRoute() ? topRoute()->name() : QString(), QStringLiteral("settings_pin"));
        if (typed.isEmpty()) {
            // Stands for closing the dialog beside it: the route goes away without a PIN having
            // been given.
            di::get<ToolsNavigator>()->pop(true);
        } else {
            QVERIFY(typePin(scene, env, typed));
        }
        scene.animate(400);
        QCOMPARE(topRoute() ? topRoute()->name() : QString(), opened);
        // The debug screen takes the dialog's place instead of lying on top of it, so going back
        // does not lead to the PIN again.
        QCOMPARE(di::get<ToolsNavigator>()->depth(), opened.isEmpty() ? 0 : 1);
        // Closes whatever is left, the PIN dialog of the wrong-PIN row included, before the scene
        // and the services go.
        di::get<ToolsNavigator>()->clearBackStack();
        scene.animate(400);
    }

    // The log viewer's saved file and the data screen's export hold no secret that went through
    // the debug tools: the configuration server's key, the Figma token, the login.
    void exportsShowNoSecret()
    {
        TestEnvironment env;
        DebugWorld world;
        FakeConfigServer server;
        server.reply(200, R"({"general_config":{"config":{"preset":"classic"}}})");
        // The secrets are put through the tools first and the exports are written afterwards,
        // since an export can only show what happened before it.
        auto page = world.page();
        page->setConfigUrl(server.baseUrl() + QStringLiteral("/api/v01/config-app/5d0c/"));
        page->setConfigSecret(kConfigSecret);
        waitTask(page->loadBuildConfig());
        // Two links in turn make the tool that holds the token work before the log is read.
        waitTask(di::get<ToolsFigma>()->setFigmaUrl(figmaLink(QStringLiteral("1-2"))));
        waitTask(di::get<ToolsFigma>()->setFigmaUrl(figmaLink(QStringLiteral("gone-1"))));
        world.backend->login();
        const AuthData login = *di::get<ServiceAuth>()->authData();
        // An empty token would be skipped in the loop below and the check would pass without
        // having checked anything.
        QVERIFY(!login.accessToken.isEmpty());

        // Takes the log lines as they stand now, so everything to be searched must have been
        // logged by this point.
        ScreenLogsState logs(viewServices(), {QStringLiteral("Request"), QString()}, env.log().lines(), std::nullopt);
        QFile saved(logs.onShareTap());
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QString logText = QString::fromUtf8(saved.readAll());
        // Proves that the file holds log text at all; in an empty file no secret would be found
        // either.
        QVERIFY(logText.contains(QStringLiteral("ToolsStorage")));

        // A payload made for this test, with a login, a bare key and a client's personal data side
        // by side, so that each kind of masking is exercised in one export.
        DebugPayload payload(QStringLiteral("Secrets"));
        payload.put(QStringLiteral("login"), login.toJson());
        payload.put(QStringLiteral("debug_config_secret"), Json(kConfigSecret.toStdString()));
        payload.put(QStringLiteral("client"), JsonText::parse(QByteArray(
            R"({"name":"Анна","surname":"Смирнова","phoneNumber":"+7 916 123-45-67","cardNumber":"7700 1234 5678 9012"})")));
        ScreenDebugDataState data(payload, viewServices().clipboard());
        QFile exported(data.onShareTap());
        QVERIFY(exported.open(QIODevice::ReadOnly));
        const QString exportText = QString::fromUtf8(exported.readAll());
        // The field's name stays readable and only its value is replaced.
        QVERIFY(exportText.contains(QStringLiteral("access_token: ***")));

        // Masking is not wholesale: the first name stays, while the surname, phone and card number
        // in the list below have to be gone.
        QVERIFY(exportText.contains(QStringLiteral("Анна")));
        // mid(8) skips the scheme word and the blank after it, so the key is found even where it
        // was written without them.
        const QStringList secrets = {kConfigSecret.mid(8), QString::fromLatin1(kFigmaToken), login.accessToken,
                                     login.refreshToken, BackendWorld::kPassword, QStringLiteral("Смирнова"),
                                     QStringLiteral("+7 916 123-45-67"), QStringLiteral("7700 1234 5678 9012")};
        for (const QString &secret : secrets) {
            // Every text contains the empty string, so an empty entry would fail the checks below
            // for no reason.
            if (secret.isEmpty()) {
                continue;
            }
            QVERIFY2(!logText.contains(secret), qPrintable(secret));
            QVERIFY2(!exportText.contains(secret), qPrintable(secret));
        }
    }

    // Switched on with a loaded frame, the page is drawn 390 wide under the half-transparent
    // design image; switched off, the page is whole again.
    // The overlay's switch does not outlive a visit: a start finds it off, and the pages whole.
    void figmaOverlayIsOffAtEveryStart()
    {
        TestEnvironment env;
        DebugWorld world;
        // Switched on and written out, as a visit would leave it behind.
        di::get<ToolsFigma>()->setFigmaEnabled(true);
        di::get<ToolsStorage>()->sync();
        // The next start.
        auto started = std::make_shared<ToolsFigma>(di::get<ToolsStorage>(), di::get<ToolsEventBus>());
        // A second tool over the same storage plays the restarted program. Its init has to switch
        // the overlay off both in the object and in storage.
        started->init(QString::fromLatin1(kFigmaToken), world.figmaApi.baseUrl());
        // Takes the place of the first tool before the scene is built, so the view works with the
        // restarted one.
        ServiceRegistry::instance().registerSingleton<ToolsFigma>(started);
        QVERIFY(!started->isFigmaEnabled());
        QVERIFY(!di::get<ToolsStorage>()->getBool(QStringLiteral("ToolsFigma.figmaEnabledKey")));
        QmlScene scene(QSize(1024, 768));
        scene.settle();
        QCOMPARE(scene.find(QStringLiteral("screenHome"))->width(), 1024.0);
    }

    void figmaOverlayLaysTheImageOverThePage()
    {
        TestEnvironment env;
        DebugWorld world;
        QmlScene scene(QSize(1024, 768));
        storeContextJson(R"({"terminalId":"pos-1","orderOpened":true,"order":{"number":"147"}})");
        scene.settle();
        QCOMPARE(scene.find(QStringLiteral("screenHome"))->width(), 1024.0);
        // As long as no link has been entered, the tool asks the API for nothing.
        QVERIFY(world.figmaApi.requests().isEmpty());

        auto figma = di::get<ToolsFigma>();
        figma->setFigmaEnabled(true);
        scene.settle();
        // The page narrows as soon as the switch is on, before there is an image to compare it
        // with.
        QCOMPARE(scene.find(QStringLiteral("screenHome"))->width(), 390.0);
        QVERIFY(!QmlScene::isShown(scene.find(QStringLiteral("figmaImage"))));

        // A link without a frame: the panel says why.
        waitTask(figma->setFigmaUrl(QStringLiteral("https://www.figma.com/design/Frame42/Guest-screen")));
        scene.settle();
        QCOMPARE(scene.findVisible(QStringLiteral("figmaError")).value(0)->property("text").toString(),
                 QStringLiteral("Error: not extracted"));

        waitTask(figma->setFigmaUrl(figmaLink(QStringLiteral("3-14"))));
        scene.settle();
        // The image arrives on its own time, so the check is repeated until it shows or the wait
        // runs out.
        QTRY_VERIFY(QmlScene::isShown(scene.find(QStringLiteral("figmaImage"))));
        QQuickItem *image = scene.find(QStringLiteral("figmaImage"));
        // 1 is Image.Ready. Being visible does not mean that the picture has been loaded, and the
        // screenshot below needs it.
        QTRY_COMPARE(image->property("status").toInt(), 1);
        // The image is not squeezed to the 390 of the page beneath it.
        QCOMPARE(image->width(), 430.0);
        QVERIFY(qAbs(image->opacity() - 0.7) < 1e-6);
        // The message of the earlier failed link is cleared by the successful one.
        QVERIFY(scene.findVisible(QStringLiteral("figmaError")).isEmpty());
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("figmaPanel"))));
        scene.writeScreenshot(kScreenshots, QStringLiteral("figma-overlay"));

        // Switching off has to undo all of it: the width, the image and the panel.
        figma->setFigmaEnabled(false);
        scene.settle();
        QCOMPARE(scene.find(QStringLiteral("screenHome"))->width(), 1024.0);
        QVERIFY(!QmlScene::isShown(scene.find(QStringLiteral("figmaImage"))));
        QVERIFY(!QmlScene::isShown(scene.find(QStringLiteral("figmaPanel"))));

        // Switched on again, the controls come back with the same frame.
        figma->setFigmaEnabled(true);
        scene.settle();
        QCOMPARE(scene.find(QStringLiteral("screenHome"))->width(), 390.0);
        QTRY_VERIFY(QmlScene::isShown(scene.find(QStringLiteral("figmaPanel"))));
        // No link was set in between, so the frame must have been kept while the overlay was off.
        QVERIFY(QmlScene::isShown(scene.find(QStringLiteral("figmaImage"))));
    }
};

// These tests open windows, so they need the main with a GUI application and not the guiless one.
GS_TEST_MAIN(TestDebugScreens)
#include "test_debug_screens.moc"
