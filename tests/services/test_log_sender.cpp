/*
 * Runs the log sender against a fake Loki on loopback and checks what it sends, keeps, drops and
 * retries. Lines logged through the program's logger reach both the test's recorder and the
 * sender's bounded queue; a push sends that queue, and the queue is emptied of those entries only
 * when the server accepts them. The sender logs its own failures and clean-ups, so these lines
 * join the queue too and appear in many of the expected counts. Time comes from the environment's
 * virtual clock, while requests are real network traffic, so tests advance the clock first and
 * then wait for the server to see the request.
 */
#include "core/services/log_sender_output.h"
#include "core/services/service_app_context.h"
#include "core/services/service_log_sender.h"
#include "configs/config_product.h"
#include "fake_loki.h"
#include "support/di/service_registry.h"
#include "support/events/tools_event_bus.h"
#include "support/logger/logger.h"
#include "support/logger/logger_extension.h"
#include "program_wiring.h"
#include "test_support.h"
#include "test_main.h"

#include <QTcpServer>
#include <QtTest>

// Lets an AppContext be a column of a test table; the macro has to stand at global scope.
Q_DECLARE_METATYPE(AppContext)

using namespace std::chrono_literals;

namespace {

// A fixed id, so that labels can be compared as whole JSON objects. The user and password below
// serve both the settings and the expected Authorization header.
const QString kGuestId = QStringLiteral("3f2c9d1e-7b4a-4c21-9e55-0a1b2c3d4e5f");
const QString kUser = QStringLiteral("gs-shipper-1");
const QString kPassword = QStringLiteral("Xq7Lm2Pz9Rt4Wv8");

// A log server on loopback, the product settings pointing at it, and the logger with the log
// sender's output installed as start-up installs it.
struct LokiWorld {
    // Expects the environment to be declared before the world in each test, because the logger
    // built here forwards to env.log() and is torn down in the destructor. An override replaces
    // the default setting of the same key, as with an empty loki_base_url.
    explicit LokiWorld(TestEnvironment &env, QHash<QString, QString> overrides = {})
    {
        QHash<QString, QString> settings{
            {QStringLiteral("loki_base_url"), loki.baseUrl()},
            {QStringLiteral("loki_user"), kUser},
            {QStringLiteral("loki_password"), kPassword},
        };
        for (auto it = overrides.constBegin(); it != overrides.constEnd(); ++it) {
            settings.insert(it.key(), it.value());
        }
        auto &registry = ServiceRegistry::instance();
        // The settings name the port the fake server got, so they can only be built after the loki
        // member exists.
        registry.registerSingleton<Config>(std::make_shared<ConfigProduct>(settings));
        // The program's wiring, with this sender (its guest id fixed) and a log that forwards to
        // the test's recorder and the sender.
        registerProgramWiring();
        // Built after the wiring, as it resolves the configuration and the app context from the
        // registry.
        sender = std::make_shared<ServiceLogSender>(registry.get<Config>(), registry.get<ServiceAppContext>(),
                                                    [] { return kGuestId; });
        registry.registerSingleton<ServiceLogSender>(sender);
        std::vector<std::shared_ptr<LogOutput>> outputs{std::make_shared<ForwardingOutput>(env.log()),
                                                         std::make_shared<LogSenderOutput>(sender)};
        // The wired logger is taken out first so that this one can take its place. The factory
        // captures the outputs by value and so keeps the sender alive through them for as long as
        // it is registered.
        registry.unregister<Logger>();
        registry.registerLazySingleton<Logger>(
            [outputs] { return std::make_shared<Logger>(LogFilterAll{}, SupportPrinter{}, outputs); });
    }

    // The sender is stopped before the registry lets go of the other objects, so that its timer
    // cannot start a push during teardown. The members go afterwards, the sender's pointer before
    // the server.
    ~LokiWorld()
    {
        sender->onDispose();
        ServiceRegistry::instance().reset();
    }

    // One push, to its end.
    void push() { waitTask(sender->sendLogs()); }

    // The messages waiting in the queue, oldest first, including those the sender logged about
    // itself.
    QStringList queuedMessages() const
    {
        QStringList messages;
        for (const auto &log : sender->pendingLogs()) {
            messages.append(log.event.message);
        }
        return messages;
    }

    // Declared before the sender and used in the constructor body for its address, so it is
    // constructed first and destroyed last.
    FakeLoki loki;
    std::shared_ptr<ServiceLogSender> sender;
};

// Drops the times and keeps the order of push.values.
QStringList linesOf(const LokiPush &push)
{
    QStringList lines;
    for (const auto &[time, line] : push.values) {
        lines.append(line);
    }
    return lines;
}

// The number and id count only with withOrder set. The number can be absent or present but empty,
// and both cases have their row; the id is a plain string, where empty means there is none.
AppContext contextWith(std::optional<QString> terminalId, bool withOrder, std::optional<QString> number, QString id)
{
    AppContext context;
    context.terminalId = std::move(terminalId);
    if (withOrder) {
        Order order;
        order.number = std::move(number);
        order.id = std::move(id);
        context.order = order;
    }
    return context;
}

} // namespace

class TestLogSender : public QObject {
    Q_OBJECT

private slots:
    void queueKeepsTheNewestEvents_data()
    {
        QTest::addColumn<int>("logged");
        QTest::addColumn<int>("queued");
        QTest::newRow("below the bound") << 999 << 999;
        QTest::newRow("1001 fit") << 1001 << 1001;
        QTest::newRow("1002 keep the newest 1001") << 1002 << 1001;
        QTest::newRow("a long outage") << 5000 << 1001;
    }

    void queueKeepsTheNewestEvents()
    {
        QFETCH(int, logged);
        QFETCH(int, queued);
        TestEnvironment env;
        LokiWorld world(env);
        // The sender is not started and the event loop does not run in this loop, so no push can
        // empty the queue meanwhile.
        for (int i = 1; i <= logged; ++i) {
            logI(QStringLiteral("line %1").arg(i));
        }
        const QStringList messages = world.queuedMessages();
        QCOMPARE(messages.size(), queued);
        QCOMPARE(messages.first(), QStringLiteral("[TestLogSender.queueKeepsTheNewestEvents] line %1").arg(logged - queued + 1));
        QCOMPARE(messages.last(), QStringLiteral("[TestLogSender.queueKeepsTheNewestEvents] line %1").arg(logged));
    }

    // The request itself: path, headers, and an empty queue still pushing an empty list.
    void emptyQueuePushesAnEmptyList()
    {
        TestEnvironment env;
        LokiWorld world(env);
        world.push();

        QCOMPARE(world.loki.requests().size(), 1);
        const RecordedRequest &request = world.loki.requests().first();
        QCOMPARE(request.method, QByteArray("POST"));
        QCOMPARE(request.path, QStringLiteral("/loki/api/v1/push/mobile"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(request.header("X-Scope-OrgID"), QByteArray("guest-screen"));
        QCOMPARE(request.header("Authorization"), "Basic " + (kUser + ':' + kPassword).toUtf8().toBase64());
        // Parsed before comparing, so key order and spacing do not matter. With no entries there
        // is a single stream that carries the guest id and no level label.
        QCOMPARE(JsonText::parse(request.body),
                 JsonText::parse(QStringLiteral(R"({"streams":[{"stream":{"guest_id":"%1"},"values":[]}]})").arg(kGuestId)));
        QVERIFY(world.sender->pendingLogs().empty());
    }

    // Cyrillic credentials show that the pair is encoded as UTF-8 before base64; a Latin-1
    // conversion would lose the letters.
    void userNameAndPasswordAreUtf8()
    {
        TestEnvironment env;
        LokiWorld world(env, {{"loki_user", "опер"}, {"loki_password", "пароль1"}});
        world.push();
        QCOMPARE(world.loki.requests().first().header("Authorization"),
                 "Basic " + QStringLiteral("опер:пароль1").toUtf8().toBase64());
    }

    // Each line goes as its message (caller prefix; no time, level or error object) with the
    // time it was logged in nanoseconds.
    void valuesAreMessagesWithNanosecondTimes()
    {
        TestEnvironment env;
        LokiWorld world(env);
        env.clock().advance(1234ms);
        logI(QStringLiteral("Подключено к AMQP серверу"));
        env.clock().advance(1ms);
        logE(QStringLiteral("Failed load assets"), QStringLiteral("not found"));
        const auto startMicros = std::chrono::duration_cast<std::chrono::microseconds>(VirtualClock::defaultStart().time_since_epoch());
        // The time is expected as decimal text. The clock moved by 1234 ms, which is 1234000
        // microseconds, and appending three zeros turns microseconds into nanoseconds.
        const QString firstTime = QString::number(startMicros.count() + 1234000) + "000";
        world.push();

        const LokiPush &push = world.loki.pushes().first();
        QCOMPARE(push.values.size(), 2);
        QCOMPARE(push.values[0].first, firstTime);
        QCOMPARE(push.values[0].second, QStringLiteral("[TestLogSender.valuesAreMessagesWithNanosecondTimes] Подключено к AMQP серверу"));
        // The second argument of logE, "not found", must not show up in the line.
        QCOMPARE(push.values[1].second,
                 QStringLiteral("[TestLogSender.valuesAreMessagesWithNanosecondTimes] Failed load assets"));
        // One millisecond between the two calls is 1000000 nanoseconds.
        QCOMPARE(push.values[1].first.toLongLong() - push.values[0].first.toLongLong(), 1000000LL);
        // Sent and accepted: the queue is empty.
        QVERIFY(world.sender->pendingLogs().empty());
    }


    // Lines the bound dropped are counted; the next push begins with one line naming how many
    // and since when, and a push the server took resets the count.
    void droppedLinesAreNamedInTheNextPush_data()
    {
        QTest::addColumn<int>("logged");
        QTest::addColumn<int>("dropped");
        QTest::newRow("within the bound: no notice") << 1001 << 0;
        QTest::newRow("one over") << 1002 << 1;
        // 1500 - 1001 = 499 lines fell out of the queue.
        QTest::newRow("a busy start") << 1500 << 499;
    }

    void droppedLinesAreNamedInTheNextPush()
    {
        QFETCH(int, logged);
        QFETCH(int, dropped);
        TestEnvironment env;
        LokiWorld world(env);
        // The clock stands still while the lines are logged, so this is also the time of the first
        // dropped line, which the notice names in UTC with milliseconds.
        const QDateTime firstTime = env.clock().now();
        for (int i = 1; i <= logged; ++i) {
            logI(QStringLiteral("line %1").arg(i));
        }
        QCOMPARE(world.sender->droppedCount(), dropped);
        world.push();
        const LokiPush &push = world.loki.pushes().first();
        const QStringList lines = linesOf(push);
        const QString notice = QStringLiteral("[ServiceLogSender.sendLogs] Dropped %1 log lines (queue bound 1001) since %2")
                                   .arg(dropped)
                                   .arg(firstTime.toUTC().toString(Qt::ISODateWithMs));
        if (dropped == 0) {
            QCOMPARE(lines.size(), 1001);
            QVERIFY(!lines.first().contains("Dropped"));
        } else {
            // The notice comes on top of the 1001 queued lines and takes no place from them.
            QCOMPARE(lines.size(), 1002);
            QCOMPARE(lines.first(), notice);
            QCOMPARE(push.levels.first(), QStringLiteral("warning"));
        }
        QCOMPARE(world.sender->droppedCount(), 0);
        // A second push after the accepted one shows that the notice is not repeated.
        logI(QStringLiteral("after"));
        world.push();
        QVERIFY(!linesOf(world.loki.pushes().last()).join('\n').contains("Dropped"));
    }

    // A push the server refused keeps the count for the next one.
    void droppedCountSurvivesAFailedPush()
    {
        TestEnvironment env;
        LokiWorld world(env);
        for (int i = 1; i <= 1003; ++i) {
            logI(QStringLiteral("line %1").arg(i));
        }
        world.loki.setAvailable(false);
        world.push();
        // 1003 lines drop 2. The failed push then logs an error into the full queue, which can
        // push out one more, so the exact number is left open here and in the notice below.
        QVERIFY(world.sender->droppedCount() >= 2);
        world.loki.setAvailable(true);
        world.push();
        QVERIFY(linesOf(world.loki.pushes().last()).first().startsWith("[ServiceLogSender.sendLogs] Dropped "));
        QCOMPARE(world.sender->droppedCount(), 0);
    }

    // Every line reaches the server in a stream labelled with its level.
    void eachLevelHasItsStream()
    {
        TestEnvironment env;
        LokiWorld world(env);
        logI(QStringLiteral("first"));
        // Each line gets its own millisecond, so the order of logging can be told from the times
        // even though the lines travel in separate streams.
        env.clock().advance(1ms);
        logE(QStringLiteral("broken"));
        env.clock().advance(1ms);
        logW(QStringLiteral("odd"));
        env.clock().advance(1ms);
        logI(QStringLiteral("second"));
        world.push();
        const LokiPush &push = world.loki.pushes().first();
        // Three streams for four lines: both info lines share one. The levels per line, compared
        // next, follow the order of logging instead.
        QCOMPARE(push.streamLevels, (QStringList{"info", "error", "warning"}));
        QCOMPARE(push.levels, (QStringList{"info", "error", "warning", "info"}));
        QCOMPARE(push.labels.value("guest_id"), kGuestId);
    }

    // Half full (500 of 1001), the queue goes out at once; the interval then counts from that push.
    void halfFullQueueIsPushedAtOnce()
    {
        TestEnvironment env;
        LokiWorld world(env);
        world.sender->init();
        // Filled by queue size rather than by a fixed number of calls, because init logs a line
        // that is queued as well.
        while (int(world.sender->pendingLogs().size()) < 499) {
            logI(QStringLiteral("busy"));
        }
        // Advancing by nothing fires what is due at this very moment; the wait then gives a
        // request time to arrive. At 499 entries there must be none.
        env.clock().advance(0s);
        QTest::qWait(50);
        QCOMPARE(world.loki.requests().size(), 0);
        logI(QStringLiteral("the 500th"));
        env.clock().advance(0s);
        QTRY_COMPARE(world.loki.requests().size(), 1);
        // The timer is checked only after the push has ended, since the next interval starts from
        // there.
        QTRY_VERIFY(!world.sender->isSending());
        QCOMPARE(world.loki.pushes().first().values.size(), qsizetype(500));
        QVERIFY(world.sender->isTimerArmed());
    }

    // After a failed push the interval paces the tries, however full the queue.
    void noEarlyPushAfterAFailure()
    {
        TestEnvironment env;
        LokiWorld world(env);
        world.sender->init();
        world.loki.setAvailable(false);
        world.push();
        // The refused request is counted by the server as well, so later checks compare with this
        // number instead of 0.
        const qsizetype pushes = world.loki.requests().size();
        // 700 entries are well above the 500 that trigger an early push after a success.
        while (int(world.sender->pendingLogs().size()) < 700) {
            logI(QStringLiteral("busy"));
        }
        // One second is enough for an early push but far short of the 300 second interval.
        env.clock().advance(1s);
        QCoreApplication::processEvents();
        QCOMPARE(world.loki.requests().size(), pushes);
    }

    void labelsDescribeTheContextAtSendTime_data()
    {
        QTest::addColumn<bool>("withContext");
        QTest::addColumn<AppContext>("context");
        QTest::addColumn<QString>("labels");
        // The "G" in the expected labels stands for the guest id and is replaced in the test.
        QTest::newRow("no context") << false << AppContext() << R"({"guest_id":"G","level":"info"})";
        QTest::newRow("context and order")
            << true << contextWith(QStringLiteral("pos-1"), true, QStringLiteral("17"), QStringLiteral("ord-9"))
            << R"({"guest_id":"G","context_terminalID":"pos-1","context_orderNum":"17","context_orderId":"ord-9","level":"info"})";
        // QString() here is a number that is present but empty, std::nullopt in the next row one
        // that is absent. Neither may produce a label with an empty value.
        QTest::newRow("order number empty") << true << contextWith(QStringLiteral("pos-1"), true, QString(), QStringLiteral("ord-9"))
                                            << R"({"guest_id":"G","context_terminalID":"pos-1","context_orderId":"ord-9","level":"info"})";
        // The order's id is empty too, so the order adds no label at all.
        QTest::newRow("order number missing") << true << contextWith(QStringLiteral("pos-1"), true, std::nullopt, QString())
                                              << R"({"guest_id":"G","context_terminalID":"pos-1","level":"info"})";
        QTest::newRow("no order") << true << contextWith(QStringLiteral("pos-1"), false, std::nullopt, QString())
                                  << R"({"guest_id":"G","context_terminalID":"pos-1","level":"info"})";
        QTest::newRow("empty terminal") << true << contextWith(QString(), true, QStringLiteral("5"), QStringLiteral("o"))
                                        << R"({"guest_id":"G","context_orderNum":"5","context_orderId":"o","level":"info"})";
    }

    void labelsDescribeTheContextAtSendTime()
    {
        QFETCH(bool, withContext);
        QFETCH(AppContext, context);
        QFETCH(QString, labels);
        TestEnvironment env;
        LokiWorld world(env);
        // The line logged before the context came still carries the labels of the push; its
        // level is the stream's "level" label.
        logI(QStringLiteral("before the context"));
        if (withContext) {
            di::get<ServiceAppContext>()->setContext(context);
        }
        world.push();
        const Json stream = JsonText::parse(world.loki.requests().first().body).at("streams").at(0);
        // The replacement works on a copy, because replace changes the string in place. The quotes
        // are part of the search text, so only the whole value "G" matches and no letter inside a
        // name.
        QCOMPARE(stream.at("stream"), JsonText::parse(QString(labels).replace("\"G\"", QStringLiteral("\"%1\"").arg(kGuestId))));
        QCOMPARE(stream.at("values").size(), std::size_t(1));
    }

    // A refused push keeps its events (and the error line) for the next one; the next success
    // sends them all, once.
    void failedPushKeepsTheEventsForTheNext()
    {
        TestEnvironment env;
        LokiWorld world(env);
        logI(QStringLiteral("one"));
        logI(QStringLiteral("two"));
        // This answer is for the next request only; the second push gets the server's normal
        // reply.
        world.loki.pushReply(FakeReply{500, "internal error", "text/plain", {}});
        world.push();
        QVERIFY(env.log().contains(
            "[ServiceLogSender.onErrorLogSend] Ошибка при отправке логов в loki [Ошибка отправки логов код(500) [internal error]]"));
        // The two lines plus the error line about the failed push, which is queued like any other.
        QCOMPARE(world.sender->pendingLogs().size(), std::size_t(3));

        world.push();
        QCOMPARE(world.loki.requests().size(), 2);
        const QStringList second = linesOf(world.loki.pushes().last());
        QCOMPARE(second.size(), 3);
        QVERIFY(second[0].endsWith("one"));
        QVERIFY(second[1].endsWith("two"));
        QVERIFY(second[2].contains("Ошибка при отправке логов в loki [Ошибка отправки логов код(500)"));
        QVERIFY(world.sender->pendingLogs().empty());
        // The accepted lines are exactly those of the second push, so the refused one left nothing
        // on the server.
        QCOMPARE(world.loki.acceptedLines(), second);
    }

    void unreachableServerKeepsTheEvents()
    {
        TestEnvironment env;
        // No server listens on this port, so the push fails without an HTTP status. It must be
        // handled like a refusal: the line stays, and the error line makes two.
        LokiWorld world(env, {{"loki_base_url", QStringLiteral("http://127.0.0.1:%1").arg(closedPort())}});
        logI(QStringLiteral("kept"));
        world.push();
        QCOMPARE(world.sender->pendingLogs().size(), std::size_t(2));
        QVERIFY(world.queuedMessages().first().endsWith("kept"));
        QVERIFY(env.log().contains("Ошибка при отправке логов в loki [HttpError [connectionError]"));
    }

    // Lines logged while a push is on its way are not lost with the sent ones.
    void eventsLoggedDuringAPushStay()
    {
        TestEnvironment env;
        LokiWorld world(env);
        logI(QStringLiteral("sent"));
        world.loki.setHolding(true);
        bool done = false;
        // The lambda captures nothing, because the closure is gone after this statement while the
        // coroutine is still suspended. The sender is passed as a shared pointer and kept in the
        // frame; "finished" refers to the local above, which is still there when the test waits
        // for it.
        auto pushing = [](std::shared_ptr<ServiceLogSender> sender, bool &finished) -> QCoro::Task<> {
            auto sending = sender->sendLogs();
            co_await sending;
            finished = true;
        }(world.sender, done);
        // Once the server holds the request, its content is settled, and whatever is logged from
        // here on belongs to the next push.
        QTRY_COMPARE(world.loki.heldCount(), 1);
        logI(QStringLiteral("during the push"));
        // Added straight to the sender, past the logger, so both ways into the queue are covered.
        world.sender->addLog(LogEvent{LogLevel::Info, QStringLiteral("[Other.add] added"), {}, env.clock().nowPoint()});
        world.loki.release();
        QTRY_VERIFY(done);

        QCOMPARE(linesOf(world.loki.pushes().first()).size(), 1);
        const QStringList left = world.queuedMessages();
        // Success removes the entries that were sent, not the whole queue; clearing it would lose
        // these two.
        QCOMPARE(left.size(), 2);
        QVERIFY(left[0].endsWith("during the push"));
        QCOMPARE(left[1], QStringLiteral("[Other.add] added"));
    }

    void eventsOlderThanADayAreDropped()
    {
        TestEnvironment env;
        LokiWorld world(env);
        logI(QStringLiteral("yesterday morning"));
        env.clock().advance(2h);
        logI(QStringLiteral("yesterday later"));
        env.clock().advance(23h);
        logI(QStringLiteral("today"));
        // At the time of this push the three lines are 25 hours, 23 hours and 0 hours old, so only
        // the first is past the limit of a day.
        world.push();

        const QStringList sent = linesOf(world.loki.pushes().first());
        QCOMPARE(sent.size(), 3);
        QVERIFY(sent[0].endsWith("yesterday later"));
        QVERIFY(sent[1].endsWith("today"));
        // The clean-up runs before the request is built, so its own line already travels with the
        // same push.
        QCOMPARE(sent[2], QStringLiteral("[ServiceLogSender.removeOldLogs] Удалено старых логов: 1"));
    }

    void tooFarBehindDropsWhatTheServerRefuses_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("body");
        // The test's own lines still queued after the refused push, followed by a text the log
        // must contain; an empty text means there is nothing to look for.
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QString>("logged");
        const QString oldest = QStringLiteral("2025-03-14T08:00:00Z");
        // The time named by the server is itself acceptable: of the lines at 6, 7, 8 and 9 o'clock
        // the first two go, and the one at exactly 08:00 stays.
        QTest::newRow("400 names the oldest time")
            << 400 << "entry too far behind, entry timestamp is: 2025-03-14T06:00:00Z, oldest acceptable timestamp is: " + oldest
            << QStringList{"at 08:00", "at 09:00"} << "[ServiceLogSender.removeLogsOlderThanAcceptableTime] Удалено 2 логов старше 2025-03-14T08:00:00Z";
        QTest::newRow("400 about something else")
            << 400 << "error at least one label pair is required per stream" << QStringList{"at 06:00", "at 07:00", "at 08:00", "at 09:00"}
            << "";
        // The phrase is recognised, but without a time there is no limit to cut at, so no line is
        // dropped.
        QTest::newRow("400 too far behind without a time")
            << 400 << "entry too far behind" << QStringList{"at 06:00", "at 07:00", "at 08:00", "at 09:00"}
            << "Удаляем старые логи из-за ошибки таймстемпов";
        // Month 13 cannot be parsed. The failure is logged and the queue stays whole, since a
        // guessed limit could drop good lines.
        QTest::newRow("a time that cannot be read")
            << 400 << "entry too far behind, oldest acceptable timestamp is: 2025-13-45T99:00:00Z"
            << QStringList{"at 06:00", "at 07:00", "at 08:00", "at 09:00"}
            << "Ошибка парсинга времени из ошибки Loki: not an ISO 8601 date-time [2025-13-45T99:00:00Z]";
        // The clean-up belongs to status 400; the same words with a 500 are an ordinary failure.
        QTest::newRow("the phrase on another status")
            << 500 << "entry too far behind, oldest acceptable timestamp is: " + oldest
            << QStringList{"at 06:00", "at 07:00", "at 08:00", "at 09:00"} << "";
    }

    void tooFarBehindDropsWhatTheServerRefuses()
    {
        QFETCH(int, status);
        QFETCH(QString, body);
        QFETCH(QStringList, left);
        QFETCH(QString, logged);
        TestEnvironment env;
        env.clock().setNow(VirtualClock::defaultStart() - 3h); // 06:00 UTC
        LokiWorld world(env);
        // The entries are one hour apart, from 06:00 to 09:00, and the clock ends at 10:00, so the
        // limit of a day does not touch them. Going past the logger keeps the messages free of a
        // caller prefix.
        for (const char *hour : {"at 06:00", "at 07:00", "at 08:00", "at 09:00"}) {
            world.sender->addLog(LogEvent{LogLevel::Info, QString::fromLatin1(hour), {}, env.clock().nowPoint()});
            env.clock().setNow(env.clock().nowPoint() + 1h);
        }
        world.loki.pushReply(FakeReply{status, body.toUtf8(), "text/plain", {}});
        world.push();

        QStringList queued;
        for (const QString &message : world.queuedMessages()) {
            // The sender's own lines about the failure are queued too and are left out of the
            // comparison.
            if (message.startsWith("at ")) {
                queued.append(message);
            }
        }
        QCOMPARE(queued, left);
        if (!logged.isEmpty()) {
            QVERIFY2(env.log().contains(logged), qPrintable(env.log().all()));
        }
        // The clean-up announces itself exactly when both conditions hold, even if it then finds
        // no usable time.
        QCOMPARE(env.log().contains("Удаляем старые логи из-за ошибки таймстемпов"),
                 status == 400 && body.contains("too far behind"));
        // init was not called here, so it is the end of the push itself that arms the timer, after
        // a refusal as well.
        QVERIFY(world.sender->isTimerArmed());
    }

    void oldestAcceptableTimestamp_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("time");
        // The comma and bracket right after the time must not become part of it.
        QTest::newRow("in a Loki answer")
            << "Ошибка отправки логов код(400) [entry too far behind, oldest acceptable timestamp is: 2025-03-14T08:00:00Z,]"
            << QDateTime(QDate(2025, 3, 14), QTime(8, 0), Qt::UTC);
        QTest::newRow("first of several") << "oldest acceptable timestamp is: 2025-03-14T08:00:00Z; oldest acceptable timestamp is: 2025-03-14T09:00:00Z"
                                          << QDateTime(QDate(2025, 3, 14), QTime(8, 0), Qt::UTC);
        // An invalid QDateTime in the table stands for no result.
        QTest::newRow("no phrase") << "entry too far behind" << QDateTime();
        QTest::newRow("no time after it") << "oldest acceptable timestamp is: soon" << QDateTime();
    }

    void oldestAcceptableTimestamp()
    {
        QFETCH(QString, text);
        QFETCH(QDateTime, time);
        TestEnvironment env;
        const auto parsed = ServiceLogSender::parseOldestAcceptableTimestamp(text);
        QCOMPARE(parsed.has_value(), time.isValid());
        if (parsed) {
            QCOMPARE(parsed->toUTC(), time);
        }
    }

    // init arms the timer: the first push 5 minutes later, each next one 5 minutes after the
    // previous one ended, whether it succeeded or not.
    void timerPushesEveryFiveMinutesAfterThePrevious()
    {
        TestEnvironment env;
        LokiWorld world(env);
        world.sender->init();
        QVERIFY(world.sender->isStarted());
        QVERIFY(world.sender->isTimerArmed());
        QVERIFY(env.log().contains("[ServiceLogSender.init] Отправка логов запущена, интервал [300] сек"));

        // One second short of the interval nothing may go out; the second added next makes it 300.
        env.clock().advance(299s);
        QCOMPARE(world.loki.requests().size(), 0);
        env.clock().advance(1s);
        QTRY_COMPARE(world.loki.requests().size(), 1);
        // The next interval counts from the end of this push, so the clock must not move on before
        // it is over.
        QTRY_VERIFY(!world.sender->isSending());
        QVERIFY(world.sender->isTimerArmed());

        world.loki.setAvailable(false);
        env.clock().advance(300s);
        QTRY_COMPARE(world.loki.requests().size(), 2);
        QTRY_VERIFY(!world.sender->isSending());
        QVERIFY(world.sender->isTimerArmed());

        // A second start (the home screen after start-up) changes nothing.
        env.clock().advance(100s);
        // This call comes 100 seconds into the interval, and 200 more complete it. Had it
        // restarted the timer, the third push would be due only at 400 seconds.
        world.sender->init();
        env.clock().advance(200s);
        QTRY_COMPARE(world.loki.requests().size(), 3);
        QTRY_VERIFY(!world.sender->isSending());

        // An hour would hold twelve intervals, so a timer left running would show. The world's
        // destructor calls onDispose once more, so it has to bear a repeated call.
        world.sender->onDispose();
        env.clock().advance(1h);
        QCOMPARE(world.loki.requests().size(), 3);
    }

    void notConfiguredStaysOff()
    {
        TestEnvironment env;
        LokiWorld world(env, {{"loki_base_url", ""}});
        world.sender->init();
        // The second call must neither start the sender nor repeat the notice, which the log is
        // expected to hold once.
        world.sender->init();
        QVERIFY(!world.sender->isStarted());
        QVERIFY(!world.sender->isTimerArmed());
        QCOMPARE(env.log().matching("Remote log shipping is off: loki_base_url is not configured").size(), 1);
        env.clock().advance(1h);
        QCOMPARE(world.loki.requests().size(), 0);
    }

    // The whole run reaches the server in order, across an outage and a server that comes back.
    void everyLineOfARunArrivesInOrder()
    {
        TestEnvironment env;
        LokiWorld world(env);
        world.sender->init();
        int next = 1;
        // The counter is captured by reference, so numbering goes on from one call to the next and
        // the lines can later be checked against 1, 2, 3 and so on.
        auto logLines = [&next](int count) {
            for (int i = 0; i < count; ++i) {
                logI(QStringLiteral("run line %1").arg(next++));
            }
        };
        auto waitPush = [&world](qsizetype pushes) {
            QTRY_COMPARE(world.loki.pushes().size(), pushes);
            QTRY_VERIFY(!world.sender->isSending());
        };

        logLines(40);
        env.clock().advance(300s);
        waitPush(1);
        logLines(30);
        world.loki.setAvailable(false);
        // Six rounds of 150 + 150 seconds, each ending in a failed push, numbered 2 to 7. New
        // lines come in the middle of each interval. The backlog stays around 200 entries, below
        // the 500 that would trigger an early push.
        for (int outage = 0; outage < 6; ++outage) {
            env.clock().advance(150s);
            logLines(25);
            env.clock().advance(150s);
            waitPush(2 + outage);
        }
        world.loki.setAvailable(true);
        logLines(10);
        env.clock().advance(300s);
        waitPush(8);
        // One more interval after the recovery, to show that the ninth push repeats nothing from
        // the eighth.
        env.clock().advance(300s);
        waitPush(9);

        QStringList runLines;
        QList<qint64> times;
        QSet<QString> sentByAcceptedPushes;
        QStringList failuresSent;
        for (const LokiPush &push : world.loki.pushes()) {
            if (!push.accepted) {
                continue;
            }
            // An accepted push is never sent again.
            for (const auto &[time, line] : push.values) {
                // Time and text together identify an entry, since the same error text occurs in
                // each round of the outage.
                const QString entry = time + QLatin1Char(' ') + line;
                QVERIFY2(!sentByAcceptedPushes.contains(entry), qPrintable(entry));
                sentByAcceptedPushes.insert(entry);
                if (line.contains("Ошибка при отправке логов в loki [Ошибка отправки логов код(503)")) {
                    failuresSent.append(entry);
                }
            }
            // "kept" is what the server stored from the push, "values" above is what was sent.
            for (const auto &[time, line] : push.kept) {
                times.append(time.toLongLong());
                if (line.contains("run line ")) {
                    // The last word of the line is its number.
                    runLines.append(line.section(' ', -1));
                }
            }
        }
        // 40 + 30 + 6 * 25 + 10 = 230 lines were logged, and "next" stands one past the last.
        QCOMPARE(runLines.size(), next - 1);
        for (int i = 0; i < runLines.size(); ++i) {
            QCOMPARE(runLines[i].toInt(), i + 1);
        }
        // Lines logged without moving the clock share a time, which a sorted sequence allows.
        QVERIFY(std::is_sorted(times.begin(), times.end()));
        // The six failures were shipped too, each once (counted in what was sent, not in what
        // the server kept: it keeps a repeated entry only once).
        QCOMPARE(failuresSent.size(), 6);
    }

    // A server that refuses entries outside its window: the refused entry is never sent again,
    // the next push after the clean-up is taken whole, and nothing it carried is sent again.
    // (The entry the server kept from the refused push is sent once more, as every entry stays
    // queued until a push succeeds; the server keeps it once.)
    void serverWindowRefusalClearsTheWay()
    {
        TestEnvironment env;
        LokiWorld world(env);
        logI(QStringLiteral("early"));
        env.clock().advance(2h);
        logI(QStringLiteral("late"));
        // "early" is two hours old and "late" has just been logged; a limit one hour back falls
        // between them.
        world.loki.setOldestAcceptable(toDateTime(env.clock().nowPoint() - 1h));
        world.push();
        QVERIFY(env.log().contains("Удаляем старые логи из-за ошибки таймстемпов"));
        QCOMPARE(world.queuedMessages().filter("early").size(), 0);
        world.push();
        QVERIFY(world.sender->pendingLogs().empty());
        logI(QStringLiteral("after"));
        world.push();

        const QList<LokiPush> &pushes = world.loki.pushes();
        // Only the three explicit pushes: the refusal does not set off an immediate retry.
        QCOMPARE(pushes.size(), 3);
        const QStringList refused = linesOf(pushes[0]);
        const QStringList retried = linesOf(pushes[1]);
        const QStringList next = linesOf(pushes[2]);
        QCOMPARE(refused.filter("early").size(), 1);
        QCOMPARE(refused.filter("late").size(), 1);
        QCOMPARE(retried.filter("early").size(), 0);
        QCOMPARE(retried.filter("late").size(), 1);
        QVERIFY(pushes[1].accepted);
        for (const LokiPush &push : pushes) {
            // A copy, because removeDuplicates changes the list; it returns the number of entries
            // removed, so 0 means there were none.
            QStringList lines = linesOf(push);
            QCOMPARE(lines.removeDuplicates(), 0);
        }
        // What the accepted retry carried is gone from the queue: the next push holds only
        // what was logged since.
        for (const QString &line : retried) {
            QVERIFY2(!next.contains(line), qPrintable(line));
        }
        QCOMPARE(next.filter("after").size(), 1);
        // "late" was sent in both the refused push and the retry, yet counts once among the
        // accepted lines.
        QCOMPARE(world.loki.acceptedLines().filter("late").size(), 1);
    }

private:
    // Port 0 lets the system choose a free port. The number is read before closing, because
    // serverPort gives 0 once the server no longer listens.
    static quint16 closedPort()
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        const quint16 port = server.serverPort();
        server.close();
        return port;
    }
};

// As the test class has Q_OBJECT and is defined in this .cpp file, its moc output is included
// right after.
GS_TEST_MAIN(TestLogSender)
#include "test_log_sender.moc"
