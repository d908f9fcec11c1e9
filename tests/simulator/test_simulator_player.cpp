/*
 * Plays a six-frame fixture scenario on a virtual clock and checks when frames play, what reaches
 * subscribed screens, and what happens when delivery fails. ScenarioPlayer times the frames and
 * hands them to FramePublisher, which stores a frame's context in PluginState and sends a message
 * to the queue of each subscribed screen through the broker channel; here a recording channel
 * keeps those messages for the tests. Some tests drive the player, others call the publisher
 * directly to leave timing out. TestEnvironment is created before PlayerWorld in each test, and
 * its clock is moved with advance().
 */
#include "core/models/rabbit/rabbit_message.h"
#include "plugin/frame_publisher.h"
#include "plugin/scenario_player.h"
#include "recording_broker_channel.h"
#include "scenario/scenario_library.h"
#include "test_support.h"
#include "test_main.h"

#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

const QString kScreen = QStringLiteral("screen-1");
const QString kPin = QStringLiteral("4711");

// The fixture restaurant with its short scenario (six frames: 0, 2, 1.5, 1, 3 and 1 seconds
// apart; the fourth only changes the configuration), played to a recording broker.
struct PlayerWorld {
    // The library is loaded first because the plugin takes its terminal, component name and idle
    // context from it, and the player its scenarios. The plugin is shared with the publisher, so a
    // test can read from it what a publish changed.
    explicit PlayerWorld(ScenarioPlayer::Options options = {})
        : library(ScenarioLibrary::load(testDataPath(QStringLiteral("simulator")), QStringLiteral("img:")))
    {
        TerminalConfigData config;
        // Ten minutes is the life of a subscription made at the start; the fourth frame later
        // raises the time-out to 30.
        config.sessionTimeoutMinutes = 10;
        config.settingsPin = kPin;
        plugin = std::make_shared<PluginState>(library.restaurant().pluginTerminalId(),
                                               library.restaurant().pluginComponentName(),
                                               library.compiler().idleContext(), config);
        publisher = std::make_shared<FramePublisher>(plugin, broker);
        player = std::make_unique<ScenarioPlayer>(library.scenarios(), publisher, options);
    }

    void subscribe(const QString &screen = kScreen)
    {
        // The time-out is read at the time of the call, so a subscription made after a
        // configuration change gets the new one.
        plugin->subscriptions().subscribe(screen, QString(), plugin->sessionTimeout());
    }

    // The index counts from 0 and must be 0 to 5. Frame 3 only changes the configuration, so tests
    // that need a context use the other indexes.
    const ScenarioFrame &frame(int index) const { return library.scenarios().first().frames[index]; }

    // Declared ahead of the other members because they are built in this order and destroyed in
    // reverse: the player goes first, the library last.
    ScenarioLibrary library;
    std::shared_ptr<RecordingBrokerChannel> broker = std::make_shared<RecordingBrokerChannel>();
    std::shared_ptr<PluginState> plugin;
    std::shared_ptr<FramePublisher> publisher;
    std::unique_ptr<ScenarioPlayer> player;
};

} // namespace

class TestSimulatorPlayer : public QObject {
    Q_OBJECT

private slots:
    void framesPlayAfterTheirDelays_data()
    {
        QTest::addColumn<double>("speed");
        QTest::newRow("real time") << 1.0;
        QTest::newRow("twice as fast") << 2.0;
    }

    void framesPlayAfterTheirDelays()
    {
        QFETCH(double, speed);
        TestEnvironment env;
        PlayerWorld world(ScenarioPlayer::Options{speed, true});
        // Speed divides the delay: 2000 ms stays 2000 at speed 1 and becomes 1000 at speed 2.
        const auto scaled = [&](std::chrono::milliseconds delay) {
            return std::chrono::milliseconds(qint64(double(delay.count()) / speed));
        };
        world.player->start();
        env.clock().advance(0ms);
        QCOMPARE(world.player->playedCount(), 1);
        // One millisecond short of the second frame, at 1999 ms or 999 ms, nothing more may play;
        // the next millisecond must bring it.
        env.clock().advance(scaled(2000ms) - 1ms);
        QCOMPARE(world.player->playedCount(), 1);
        env.clock().advance(1ms);
        QCOMPARE(world.player->playedCount(), 2);
        QCOMPARE(world.plugin->context(), *world.frame(1).context);
        env.clock().advance(scaled(1500ms));
        QCOMPARE(world.player->playedCount(), 3);
        QCOMPARE(world.plugin->context(), *world.frame(2).context);
        // Nobody subscribed: nothing is published, the context waits for a subscribe.
        QVERIFY(world.broker->published.isEmpty());
        QVERIFY(env.log().contains(QStringLiteral("подписанных экранов нет")));
    }

    // What a subscribed screen receives passes its own intake: the envelope decodes, the task is
    // addressed to the screen and its component, the context names the plugin's terminal, and
    // the creation times never go backwards.
    void aSubscribedScreenReceivesTasksItAccepts()
    {
        TestEnvironment env;
        PlayerWorld world(ScenarioPlayer::Options{1.0, false});
        world.subscribe();
        world.player->start();
        // Six steps of 3 s cover the 8.5 s scenario, as no single delay is longer than 3 s. The
        // total of 18 s also stays far inside the ten-minute subscription, so no message is lost
        // to its end.
        for (int i = 0; i < 6; ++i) {
            env.clock().advance(3s);
        }
        QCOMPARE(world.player->playedCount(), 6);
        QCOMPARE(world.broker->published.size(), 6);
        std::optional<IsoTimestamp> previous;
        int contexts = 0;
        for (const auto &[queue, body] : world.broker->published) {
            QCOMPARE(queue, QStringLiteral("screen-1-guest-screen-app"));
            const RabbitMessage message = RabbitMessage::fromJson(JsonText::parse(body));
            if (message.isConfigUpdate()) {
                const UpdateConfigData *update = message.updateConfigData();
                QCOMPARE(update->terminalId, kScreen);
                QCOMPARE(update->key, QStringLiteral("guest-screen-app"));
                QCOMPARE(update->data.sessionTimeoutMinutes, std::optional<qint64>(30));
                // The scenario names only the time-out; the PIN stays.
                QCOMPARE(update->data.settingsPin, std::optional<QString>(kPin));
                continue;
            }
            QVERIFY(message.isGsUpdateContext());
            const CreateTaskData *task = message.createTaskData();
            QCOMPARE(task->terminalId, kScreen);
            QCOMPARE(task->componentKey, QStringLiteral("guest-screen-app"));
            // Two different terminals are named: the task is addressed to the screen, while the
            // context inside it names the POS terminal.
            QCOMPARE(task->payload.terminalId, std::optional<QString>(QStringLiteral("pos-terminal-1")));
            QVERIFY(task->createdAt.has_value());
            QVERIFY(task->createdAt->isUtc());
            QVERIFY(task->createdAt->msecsSinceEpoch() <= env.clock().now().toMSecsSinceEpoch());
            // Compared in microseconds because two messages can fall in the same millisecond and
            // still be out of order. The first context has nothing before it, and the
            // configuration message takes no part.
            if (previous) {
                QVERIFY(previous->microsSinceEpoch() <= task->createdAt->microsSinceEpoch());
            }
            previous = task->createdAt;
            ++contexts;
        }
        QCOMPARE(contexts, 5);
        QCOMPARE(world.plugin->config().sessionTimeoutMinutes, std::optional<qint64>(30));
        QVERIFY(env.log().contains(QStringLiteral("опубликовано в очередь[screen-1-guest-screen-app] gs_update_context")));
    }

    void theLastFrameLeadsBackToTheFirst()
    {
        TestEnvironment env;
        PlayerWorld world;
        world.player->start();
        // The six frames take 8.5 s; the first one follows the last at once.
        env.clock().advance(8500ms);
        // 2 + 1.5 + 1 + 3 + 1 = 8.5 s brings the sixth frame, and the first one's zero delay makes
        // it the seventh played. The count runs on across rounds, while the round number has gone
        // from 1 to 2.
        QCOMPARE(world.player->playedCount(), 7);
        QCOMPARE(world.player->status()["round"].get<int>(), 2);
        QCOMPARE(world.plugin->context(), *world.frame(0).context);
        QVERIFY(!world.player->isFinished());
    }

    void withoutLoopThePlayerFinishes()
    {
        TestEnvironment env;
        PlayerWorld world(ScenarioPlayer::Options{1.0, false});
        QSignalSpy finished(world.player.get(), &ScenarioPlayer::finished);
        world.player->start();
        // 30 s is well past the 8.5 s end, so an extra round would show in the count.
        for (int i = 0; i < 10; ++i) {
            env.clock().advance(3s);
        }
        QCOMPARE(world.player->playedCount(), 6);
        QCOMPARE(finished.size(), 1);
        QVERIFY(world.player->isFinished());
        // After the end a manual step is refused too, and no timer is left that could start
        // another round.
        QVERIFY(!world.player->playNext());
        QCOMPARE(env.clock().pendingTimers(), 0);
        QCOMPARE(world.plugin->context(), *world.frame(5).context);
    }

    void pauseHoldsTheClockButStepsStillPlay()
    {
        TestEnvironment env;
        PlayerWorld world;
        QSignalSpy played(world.player.get(), &ScenarioPlayer::framePlayed);
        world.player->start();
        env.clock().advance(0ms);
        world.player->pause();
        env.clock().advance(60s);
        QCOMPARE(world.player->playedCount(), 1);
        // A manual step works while paused and leaves the pause in force, so the next minute plays
        // nothing either.
        QVERIFY(world.player->playNext());
        QCOMPARE(world.player->playedCount(), 2);
        // The signal's second argument is the frame's index from 0, so the second frame gives 1.
        QCOMPARE(played.last().at(1).toInt(), 1);
        env.clock().advance(60s);
        QCOMPARE(world.player->playedCount(), 2);
        world.player->resume();
        // The third frame's 1.5 s delay runs in full from the resume; the minute spent paused
        // after the step does not count.
        env.clock().advance(1499ms);
        QCOMPARE(world.player->playedCount(), 2);
        env.clock().advance(1ms);
        QCOMPARE(world.player->playedCount(), 3);
        // The last played frame has index 2, yet step_index reads 3, unlike the index in the
        // signal.
        QCOMPARE(world.player->status()["step_index"].get<int>(), 3);
    }

    void aSubscriptionEndsWithTheSession()
    {
        TestEnvironment env;
        PlayerWorld world;
        world.subscribe();
        // Published by hand so that the player's timers do not add frames while ten minutes pass.
        world.publisher->publish(world.frame(1), QStringLiteral("test"));
        QCOMPARE(world.broker->published.size(), 1);
        // Ten minutes later the screen has not renewed: the plugin stops sending.
        env.clock().advance(10min);
        world.publisher->publish(world.frame(2), QStringLiteral("test"));
        QCOMPARE(world.broker->published.size(), 1);
        QCOMPARE(world.plugin->context(), *world.frame(2).context);
        // A renewed subscription gets the next one.
        QVERIFY(world.plugin->subscriptions().subscribe(kScreen, QString(), world.plugin->sessionTimeout()));
        world.publisher->publish(world.frame(4), QStringLiteral("test"));
        QCOMPARE(world.broker->published.size(), 2);
        // subscribe returns true when it starts a subscription, as after the time-out above, and
        // false when one is still running.
        QVERIFY(!world.plugin->subscriptions().subscribe(kScreen, QString(), world.plugin->sessionTimeout()));
    }

    void everySubscribedScreenGetsItsOwnMessage()
    {
        TestEnvironment env;
        PlayerWorld world;
        world.subscribe(QStringLiteral("screen-a"));
        world.subscribe(QStringLiteral("screen-b"));
        const PublishReport report = world.publisher->publish(world.frame(1), QStringLiteral("test"));
        QCOMPARE(report.delivered, 2);
        QCOMPARE(world.broker->published[0].first, QStringLiteral("screen-a-guest-screen-app"));
        QCOMPARE(world.broker->published[1].first, QStringLiteral("screen-b-guest-screen-app"));
        // The decoded message is a temporary, so the identifier is returned by value.
        const auto taskOf = [&](int i) {
            return RabbitMessage::fromJson(JsonText::parse(world.broker->published[i].second)).createTaskData()->terminalId;
        };
        QCOMPARE(taskOf(0), QStringLiteral("screen-a"));
        QCOMPARE(taskOf(1), QStringLiteral("screen-b"));
    }

    // A plugin on several POS terminals: each screen's context names the terminal it
    // subscribed at, as the screen checks.
    void aScreenGetsTheContextOfItsOwnPosTerminal()
    {
        TestEnvironment env;
        PlayerWorld world;
        world.plugin->addTerminal(QStringLiteral("pos-terminal-2"));
        // Both screens get the same frame, so a difference in the context's terminal can only come
        // from the last argument.
        world.plugin->subscriptions().subscribe(QStringLiteral("screen-a"), QString(), world.plugin->sessionTimeout(),
                                                QStringLiteral("pos-terminal-1"));
        world.plugin->subscriptions().subscribe(QStringLiteral("screen-b"), QString(), world.plugin->sessionTimeout(),
                                                QStringLiteral("pos-terminal-2"));
        QCOMPARE(world.publisher->publish(world.frame(1), QStringLiteral("test")).delivered, 2);
        const auto contextTerminalOf = [&](int i) {
            return RabbitMessage::fromJson(JsonText::parse(world.broker->published[i].second)).createTaskData()->payload.terminalId;
        };
        QCOMPARE(contextTerminalOf(0), std::optional<QString>(QStringLiteral("pos-terminal-1")));
        QCOMPARE(contextTerminalOf(1), std::optional<QString>(QStringLiteral("pos-terminal-2")));
        QCOMPARE(world.plugin->contextAt(QStringLiteral("pos-terminal-2")).terminalId, std::optional<QString>(QStringLiteral("pos-terminal-2")));
        QCOMPARE(world.plugin->context().terminalId, std::optional<QString>(QStringLiteral("pos-terminal-1")));
    }

    void undeliveredMessagesAreReportedAndTheContextStays_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("logged");
        QTest::newRow("no queue") << int(BrokerResult::Status::unroutable)
                                  << "очереди[screen-1-guest-screen-app] нет (экран не подключён), сообщение отброшено";
        QTest::newRow("broker away") << int(BrokerResult::Status::failed)
                                     << "не удалось опубликовать в очередь[screen-1-guest-screen-app]";
    }

    void undeliveredMessagesAreReportedAndTheContextStays()
    {
        QFETCH(int, status);
        QFETCH(QString, logged);
        TestEnvironment env;
        PlayerWorld world;
        world.subscribe();
        world.broker->publishResult = BrokerResult{BrokerResult::Status(status), QStringLiteral("connection refused")};
        const PublishReport report = world.publisher->publish(world.frame(1), QStringLiteral("test"));
        QCOMPARE(report.delivered, 0);
        // One screen gives one failure, counted in either field depending on the row; the log line
        // tells the two cases apart.
        QCOMPARE(report.unroutable + report.failed, 1);
        QVERIFY2(env.log().contains(logged), qPrintable(env.log().all()));
        QCOMPARE(world.plugin->context(), *world.frame(1).context);
        QCOMPARE(world.publisher->publishedCount(), 0);
    }
};

GS_TEST_GUILESS_MAIN(TestSimulatorPlayer)
#include "test_simulator_player.moc"
