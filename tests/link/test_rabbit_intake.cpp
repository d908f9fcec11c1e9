// The intake verdict for one broker message, as tables: filter, method, plugin terminal and
// ordering, with the reason and the exact log lines. No broker: messages are decoded from the
// bodies the POS plugin publishes and judged against a fixed local time.

#include "core/services/link/rabbit_intake.h"
#include "core/services/service_connection_health.h"
#include "core/services/service_rabbit.h"
#include "link_world.h"
#include "rabbit_messages.h"
#include "support/json/json.h"
#include "test_support.h"

#include "rendered_log.h"
#include "test_main.h"

#include <QtTest>

#include <ctime>

namespace {

using Kind = IntakeVerdict::Kind;

// The screen id and component key are what the filter expects of a message; the POS id is the
// terminal that the launch payload names and that contexts carry unless a row changes it.
const QString kScreen = QStringLiteral("screen-1");
const QString kComponent = QStringLiteral("guest-screen-app");
const QString kPos = QStringLiteral("pos-1");
// The launch payload column's value when there is no launch payload.
const QString kNoPayload = QStringLiteral("<none>");

// The local time of arrival: 12:00 in a zone 3 hours east of UTC (09:00Z).
IsoTimestamp arrival()
{
    // Built as local time, so it means 09:00Z only after initTestCase has set the zone.
    return IsoTimestamp::fromDateTime(QDateTime(QDate(2025, 3, 14), QTime(12, 0), Qt::LocalTime));
}

// Empty text in a table cell means that there is no time, not a time that fails to parse.
std::optional<IsoTimestamp> timeOrNone(const QString &text)
{
    return text.isEmpty() ? std::nullopt : IsoTimestamp::parse(text);
}

// A context for this screen from the plugin's terminal, created at `createdAt` ("" for none).
ContextMessage context(const QString &orderNumber, const QString &createdAt)
{
    ContextMessage message;
    message.screenTerminalId = kScreen;
    message.orderNumber = orderNumber;
    // Without a time the field is left untouched, and the decoded context then has none: the log
    // shows createdAt[null].
    if (!createdAt.isEmpty()) {
        message.createdAt = createdAt;
    }
    return message;
}

RabbitMessage decoded(const QByteArray &body)
{
    // Messages take the way through JSON text and the real decoder, so a renamed or misplaced
    // field shows up in the verdict rows as well.
    return RabbitMessage::fromJson(JsonText::parse(body));
}

RabbitIntake::Expectation expectation(const QString &payloadTerminalId)
{
    // Only the marker value turns into a missing terminal; other text is passed on as the id.
    return {kScreen, kComponent, payloadTerminalId == kNoPayload ? std::nullopt : std::optional<QString>(payloadTerminalId)};
}

// "T text", "I text", "E text": the level's letter and the line.
QString timeText(const std::optional<IsoTimestamp> &time)
{
    return time ? time->toString() : QString();
}

} // namespace

// Tests the intake on two levels. The table and sequence tests call the judging function directly:
// each input, including the reference time and the time of arrival, is an argument, and the
// verdict returns the reference to use next. The last test hands messages to the service itself
// and looks at the screen and the health counters. The tables cover both sides of the two time
// limits, 5 minutes ahead of the clock and 10 seconds behind the reference.
class TestRabbitIntake : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Local time 3 hours east of UTC, without daylight saving: the log texts are fixed.
        qputenv("TZ", "MSK-3");
        // The C library picks up the changed variable here. In this notation the sign counts hours
        // west of UTC, so -3 means 3 hours east.
        tzset();
    }

    // Each row gives a message, the payload's terminal and the reference before, then expects the
    // kind, the reason, the log lines in order and the reference after. An empty time cell means
    // that there is no reference.
    void verdict_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("payloadTerminalId");
        QTest::addColumn<QString>("prevCreatedAt");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QString>("prevAfter");

        // Ten seconds before the arrival time, so a message created at 09:00:00Z is newer than the
        // reference and passes the ordering check without an extra log line.
        const QString prev = QStringLiteral("2025-03-14T08:59:50.000Z");
        const QString applied = QStringLiteral("I Применяем app context createdAt[2025-03-14 09:00:00.000Z] currentIikoScreen[OrderEditScreen] "
                                               "orderOpened[true] orderId[order-7] orderNumber[7]");

        // Filter: terminal id and component of this screen.
        ContextMessage otherScreen = context("7", "2025-03-14T09:00:00.000Z");
        // The component still matches, so one wrong half of the pair is enough to reject; the next
        // row turns it round.
        otherScreen.screenTerminalId = QStringLiteral("another-screen");
        QTest::newRow("another screen's terminal id")
            << otherScreen.body() << kPos << prev << int(Kind::Ignore) << QStringLiteral("несовпадение_terminal_или_component")
            << QStringList{"T Игнор сообщения: не совпали terminalId или componentKey messageTerminalId[another-screen] "
                           "expectedTerminalId[screen-1] messageComponentKey[guest-screen-app] expectedComponentKey[guest-screen-app]"}
            << prev;
        ContextMessage otherComponent = context("7", "2025-03-14T09:00:00.000Z");
        otherComponent.componentKey = QStringLiteral("kitchen-screen-app");
        QTest::newRow("another component")
            << otherComponent.body() << kPos << prev << int(Kind::Ignore) << QStringLiteral("несовпадение_terminal_или_component")
            << QStringList{"T Игнор сообщения: не совпали terminalId или componentKey messageTerminalId[screen-1] "
                           "expectedTerminalId[screen-1] messageComponentKey[kitchen-screen-app] expectedComponentKey[guest-screen-app]"}
            << prev;
        ContextMessage ping = context("7", "2025-03-14T09:00:00.000Z");
        ping.method = QStringLiteral("ping");
        // The log shows both ids empty although the message was built with them, so a ping falls
        // at the filter and never reaches the reason for an unsupported method.
        QTest::newRow("method ping: its terminal id counts as empty")
            << ping.body() << kPos << prev << int(Kind::Ignore) << QStringLiteral("несовпадение_terminal_или_component")
            << QStringList{"T Игнор сообщения: не совпали terminalId или componentKey messageTerminalId[] "
                           "expectedTerminalId[screen-1] messageComponentKey[] expectedComponentKey[guest-screen-app]"}
            << prev;
        // Configuration updates go through the same filter: the right screen with the wrong
        // component is still ignored.
        QTest::newRow("update_config for another component")
            << updateConfigMessage(kScreen, QStringLiteral("other-app"), "{\"settings_pin\":\"1357\"}") << kPos << prev
            << int(Kind::Ignore) << QStringLiteral("несовпадение_terminal_или_component")
            << QStringList{"T Игнор сообщения: не совпали terminalId или componentKey messageTerminalId[screen-1] "
                           "expectedTerminalId[screen-1] messageComponentKey[other-app] expectedComponentKey[guest-screen-app]"}
            << prev;

        // Configuration updates: no ordering, no launch payload needed, the reference stays.
        QTest::newRow("update_config for this screen")
            << updateConfigMessage(kScreen, kComponent, "{\"settings_pin\":\"2468\"}") << kNoPayload << prev
            << int(Kind::UpdateConfig) << QString() << QStringList{} << prev;
        // The reference is an hour ahead of the arrival time, which a context would cause to be
        // dropped. A configuration update does not look at it, so it stays and nothing is logged.
        QTest::newRow("update_config leaves a reference from the future")
            << updateConfigMessage(kScreen, kComponent, "{\"session_timeout_minutes\":30}") << kPos
            << QStringLiteral("2025-03-14T10:00:00.000Z") << int(Kind::UpdateConfig) << QString() << QStringList{}
            << QStringLiteral("2025-03-14T10:00:00.000Z");

        // Method of the task.
        ContextMessage banner = context("7", "2025-03-14T09:00:00.000Z");
        banner.taskMethod = QStringLiteral("gs_show_banner");
        // The task's method decides the rejection, but the log line prints the outer one,
        // create_task, which is the same as for an accepted context.
        QTest::newRow("another task method")
            << banner.body() << kPos << prev << int(Kind::Ignore) << QStringLiteral("неподдерживаемый_метод")
            << QStringList{"T Игнор rabbit-сообщения с неподдерживаемым методом method[create_task]"} << prev;

        // The plugin terminal of the launch payload.
        ContextMessage otherPos = context("7", "2025-03-14T09:00:00.000Z");
        otherPos.contextTerminalId = QStringLiteral("pos-2");
        // The message is addressed to this screen and passes the filter; what differs is the
        // terminal inside the context, pos-2 against the payload's pos-1.
        QTest::newRow("context from another POS terminal")
            << otherPos.body() << kPos << prev << int(Kind::Ignore) << QStringLiteral("несовпадение_payload_terminal")
            << QStringList{"I Игнор сообщения от другого терминала. messageTerminalId[screen-1] contextTerminalId[pos-2] payloadTerminalId[pos-1]"}
            << prev;
        QByteArray withoutTerminal = context("7", "2025-03-14T09:00:00.000Z").body();
        // The field is cut out of the finished bytes, so the pattern must match the written form
        // exactly, comma included. If it did not, the body would stay whole, the context would be
        // applied and the row would fail.
        withoutTerminal.replace("\"terminalId\":\"pos-1\",", "");
        QTest::newRow("context naming no terminal")
            << withoutTerminal << kPos << prev << int(Kind::Ignore) << QStringLiteral("несовпадение_payload_terminal")
            << QStringList{"I Игнор сообщения от другого терминала. messageTerminalId[screen-1] contextTerminalId[null] payloadTerminalId[pos-1]"}
            << prev;
        // A missing payload terminal matches nothing: even a valid context is ignored, not let
        // through for want of something to compare.
        QTest::newRow("no launch payload")
            << context("7", "2025-03-14T09:00:00.000Z").body() << kNoPayload << prev << int(Kind::Ignore)
            << QStringLiteral("несовпадение_payload_terminal")
            << QStringList{"I Игнор сообщения от другого терминала. messageTerminalId[screen-1] contextTerminalId[pos-1] payloadTerminalId[null]"}
            << prev;

        // Ordering against the local clock (12:00 local is 09:00Z) and the reference.
        QTest::newRow("5 minutes 1 second ahead is ignored")
            << context("7", "2025-03-14T09:05:01.000Z").body() << kPos << prev << int(Kind::Ignore)
            << QStringLiteral("createdAt_из_будущего")
            << QStringList{"E Игнор сообщения с подозрительным createdAt из будущего newCreatedAt[2025-03-14 09:05:01.000Z] "
                           "now[2025-03-14 12:00:00.000]"}
            << prev;
        // The limit is inclusive: 09:05:00Z is 300 seconds after the arrival at 09:00:00Z and
        // passes, while 301 seconds is too much.
        QTest::newRow("exactly 5 minutes ahead is applied")
            << context("7", "2025-03-14T09:05:00.000Z").body() << kPos << prev << int(Kind::ApplyContext) << QString()
            << QStringList{"I Применяем app context createdAt[2025-03-14 09:05:00.000Z] currentIikoScreen[OrderEditScreen] "
                           "orderOpened[true] orderId[order-7] orderNumber[7]"}
            << QStringLiteral("2025-03-14T09:05:00.000Z");
        // The reference may thus run ahead of the local clock; it takes the message's time and is
        // not capped at the time of arrival.
        QTest::newRow("4 minutes ahead is applied and becomes the reference")
            << context("7", "2025-03-14T09:04:00.000Z").body() << kPos << prev << int(Kind::ApplyContext) << QString()
            << QStringList{"I Применяем app context createdAt[2025-03-14 09:04:00.000Z] currentIikoScreen[OrderEditScreen] "
                           "orderOpened[true] orderId[order-7] orderNumber[7]"}
            << QStringLiteral("2025-03-14T09:04:00.000Z");
        // 12:04 at +03:00 is 09:04Z, 4 minutes ahead. Read without its zone it would be more than
        // 3 hours ahead and be ignored.
        QTest::newRow("a time with a zone is compared as an instant")
            << context("7", "2025-03-14T12:04:00.000+03:00").body() << kPos << prev << int(Kind::ApplyContext) << QString()
            << QStringList{"I Применяем app context createdAt[2025-03-14 09:04:00.000Z] currentIikoScreen[OrderEditScreen] "
                           "orderOpened[true] orderId[order-7] orderNumber[7]"}
            << QStringLiteral("2025-03-14T09:04:00.000Z");
        // 09:00:00 minus 08:59:50 is 10000 ms, the largest lag accepted. The reference then takes
        // the older time instead of keeping the newest one seen, and the tolerance line comes
        // before the apply line.
        QTest::newRow("10 seconds older is applied and moves the reference back")
            << context("7", "2025-03-14T08:59:50.000Z").body() << kPos << QStringLiteral("2025-03-14T09:00:00.000Z")
            << int(Kind::ApplyContext) << QString()
            << QStringList{"I Принимаем слегка несортированное сообщение prevCreatedAt[2025-03-14 09:00:00.000Z] "
                           "newCreatedAt[2025-03-14 08:59:50.000Z] deltaMs[10000]",
                           "I Применяем app context createdAt[2025-03-14 08:59:50.000Z] currentIikoScreen[OrderEditScreen] "
                           "orderOpened[true] orderId[order-7] orderNumber[7]"}
            << QStringLiteral("2025-03-14T08:59:50.000Z");
        // One millisecond more, 10001, is over the limit, and the reference stays at 09:00:00.
        QTest::newRow("10.001 seconds older is ignored")
            << context("7", "2025-03-14T08:59:49.999Z").body() << kPos << QStringLiteral("2025-03-14T09:00:00.000Z")
            << int(Kind::Ignore) << QStringLiteral("старое_сообщение")
            << QStringList{"I Игнор старого сообщения. prevCreatedAt[2025-03-14 09:00:00.000Z] newCreatedAt[2025-03-14 08:59:49.999Z] deltaMs[10001]"}
            << QStringLiteral("2025-03-14T09:00:00.000Z");
        // A lag of 0 does not count as unsorted, so only the apply line is expected.
        QTest::newRow("the same time as the reference is applied")
            << context("7", "2025-03-14T09:00:00.000Z").body() << kPos << QStringLiteral("2025-03-14T09:00:00.000Z")
            << int(Kind::ApplyContext) << QString() << QStringList{applied} << QStringLiteral("2025-03-14T09:00:00.000Z");
        // The message is a day old. Age is measured against the reference and not against the
        // clock, so with none there is nothing to reject it.
        QTest::newRow("without a reference any past time is applied")
            << context("7", "2025-03-13T09:00:00.000Z").body() << kPos << QString() << int(Kind::ApplyContext) << QString()
            << QStringList{"I Применяем app context createdAt[2025-03-13 09:00:00.000Z] currentIikoScreen[OrderEditScreen] "
                           "orderOpened[true] orderId[order-7] orderNumber[7]"}
            << QStringLiteral("2025-03-13T09:00:00.000Z");
        // The time of the last context is forgotten, not kept, so the next message is judged as if
        // it were the first.
        QTest::newRow("without created_at it is applied and clears the reference")
            << context("7", QString()).body() << kPos << prev << int(Kind::ApplyContext) << QString()
            << QStringList{"I Применяем контекст без createdAt prevCreatedAt[2025-03-14 08:59:50.000Z] contextTerminalId[pos-1]",
                           "I Применяем app context createdAt[null] currentIikoScreen[OrderEditScreen] orderOpened[true] "
                           "orderId[order-7] orderNumber[7]"}
            << QString();
        // 09:06 is 6 minutes ahead of the arrival, over the limit, so the reference is discarded.
        // Had it been kept, the 08:59 message would be 7 minutes older and be ignored; a wrong
        // clock at the sender would block later contexts.
        QTest::newRow("a reference from the future is dropped first")
            << context("7", "2025-03-14T08:59:00.000Z").body() << kPos << QStringLiteral("2025-03-14T09:06:00.000Z")
            << int(Kind::ApplyContext) << QString()
            << QStringList{"E Сброс некорректного prevCreatedAt из будущего prevCreatedAt[2025-03-14 09:06:00.000Z] now[2025-03-14 12:00:00.000]",
                           "I Применяем app context createdAt[2025-03-14 08:59:00.000Z] currentIikoScreen[OrderEditScreen] "
                           "orderOpened[true] orderId[order-7] orderNumber[7]"}
            << QStringLiteral("2025-03-14T08:59:00.000Z");
        // Both times are 6 minutes ahead. Dropping the reference is not undone when the message is
        // ignored, so this is an ignore verdict that still changes the reference.
        QTest::newRow("a reference from the future stays dropped when the message is from the future too")
            << context("7", "2025-03-14T09:06:00.000Z").body() << kPos << QStringLiteral("2025-03-14T09:06:00.000Z")
            << int(Kind::Ignore) << QStringLiteral("createdAt_из_будущего")
            << QStringList{"E Сброс некорректного prevCreatedAt из будущего prevCreatedAt[2025-03-14 09:06:00.000Z] now[2025-03-14 12:00:00.000]",
                           "E Игнор сообщения с подозрительным createdAt из будущего newCreatedAt[2025-03-14 09:06:00.000Z] "
                           "now[2025-03-14 12:00:00.000]"}
            << QString();
        // Message and reference are both too far ahead, yet neither time error is logged and the
        // reference survives: a foreign terminal ends the judging first. The lambda runs at once,
        // only to change one field inside the row.
        QTest::newRow("the plugin terminal is checked before the time")
            << [] { ContextMessage m = context("7", "2025-03-14T09:06:00.000Z"); m.contextTerminalId = QStringLiteral("pos-2"); return m.body(); }()
            << kPos << QStringLiteral("2025-03-14T09:06:00.000Z") << int(Kind::Ignore) << QStringLiteral("несовпадение_payload_terminal")
            << QStringList{"I Игнор сообщения от другого терминала. messageTerminalId[screen-1] contextTerminalId[pos-2] payloadTerminalId[pos-1]"}
            << QStringLiteral("2025-03-14T09:06:00.000Z");
    }

    void verdict()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, payloadTerminalId);
        QFETCH(QString, prevCreatedAt);
        QFETCH(int, kind);
        QFETCH(QString, reason);
        QFETCH(QStringList, log);
        QFETCH(QString, prevAfter);

        // The function keeps nothing between calls here; the caller passes the reference in and
        // takes the new one from the verdict.
        const IntakeVerdict verdict =
            RabbitIntake::judge(decoded(body), expectation(payloadTerminalId), timeOrNone(prevCreatedAt), arrival());
        QCOMPARE(int(verdict.kind), kind);
        QCOMPARE(verdict.ignoreReason, reason);
        QCOMPARE(renderedLog(verdict.log), log);
        // Both sides are parsed and printed the same way, so the instants are compared and not the
        // spelling in the table; no reference prints as empty text.
        QCOMPARE(timeText(verdict.prevCreatedAt), timeText(timeOrNone(prevAfter)));
    }

    // Messages one after another, each judged against the reference the one before left.
    void sequence_data()
    {
        QTest::addColumn<QStringList>("createdAts"); // "" for a message without one
        // Positions in the first list, counted from 0, of the messages that must be applied.
        QTest::addColumn<QStringList>("applied");
        QTest::newRow("10 seconds older is still applied") << QStringList{"2025-03-14T09:00:00.000Z", "2025-03-14T08:59:50.000Z"}
                                                           << QStringList{"0", "1"};
        QTest::newRow("10.001 seconds older is ignored") << QStringList{"2025-03-14T09:00:00.000Z", "2025-03-14T08:59:49.999Z"}
                                                         << QStringList{"0"};
        QTest::newRow("equal times are both applied") << QStringList{"2025-03-14T09:00:00.000Z", "2025-03-14T09:00:00.000Z"}
                                                      << QStringList{"0", "1"};
        // The third message is 14 seconds behind the first but only 9 behind the second. It is
        // applied because the second one moved the reference back to 08:59:55.
        QTest::newRow("a slightly unsorted one moves the reference back")
            << QStringList{"2025-03-14T09:00:00.000Z", "2025-03-14T08:59:55.000Z", "2025-03-14T08:59:46.000Z"}
            << QStringList{"0", "1", "2"};
        // The last message is an hour older than the first and passes only because the one between
        // them cleared the reference.
        QTest::newRow("without created_at the reference is cleared")
            << QStringList{"2025-03-14T09:00:00.000Z", "", "2025-03-14T08:00:00.000Z"} << QStringList{"0", "1", "2"};
        // The last message is 10001 ms behind the first. It is ignored only if the future one
        // neither cleared nor replaced the reference; with none it would be applied.
        QTest::newRow("an ignored one from the future leaves the reference")
            << QStringList{"2025-03-14T09:00:00.000Z", "2025-03-14T09:05:01.000Z", "2025-03-14T08:59:49.999Z"}
            << QStringList{"0"};
        // 60 seconds behind is ignored; 9 seconds behind 09:00:00 is within the tolerance and is
        // applied.
        QTest::newRow("an ignored old one leaves the reference")
            << QStringList{"2025-03-14T09:00:00.000Z", "2025-03-14T08:59:00.000Z", "2025-03-14T08:59:51.000Z"}
            << QStringList{"0", "2"};
    }

    void sequence()
    {
        QFETCH(QStringList, createdAts);
        QFETCH(QStringList, applied);
        // There is no reference at first, so the first message has nothing to be older than.
        std::optional<IsoTimestamp> reference;
        QStringList shown;
        for (int i = 0; i < createdAts.size(); ++i) {
            // The index doubles as the order number, which keeps messages with equal times apart.
            const RabbitMessage message = decoded(context(QString::number(i), createdAts[i]).body());
            const IntakeVerdict verdict = RabbitIntake::judge(message, expectation(kPos), reference, arrival());
            // Taken over after each verdict, ignored ones included, because an ignore can also
            // change the reference.
            reference = verdict.prevCreatedAt;
            if (verdict.kind == Kind::ApplyContext) {
                shown.append(QString::number(i));
            }
        }
        QCOMPARE(shown, applied);
    }

    // The service acts on the verdict: a message handed to it after a first applied context is
    // shown or counted under its reason, and the first context stays on screen.
    void serviceActsOnTheVerdict_data()
    {
        // Names the single change made to the second message or to the world; the empty name
        // changes nothing.
        QTest::addColumn<QString>("mutation");
        QTest::addColumn<QString>("reason"); // empty: applied
        QTest::newRow("applied") << "" << "";
        QTest::newRow("another screen's terminal id") << "terminal" << "несовпадение_terminal_или_component";
        QTest::newRow("another task method") << "taskMethod" << "неподдерживаемый_метод";
        QTest::newRow("no launch payload") << "noPayload" << "несовпадение_payload_terminal";
        QTest::newRow("5 minutes 1 second in the future") << "future" << "createdAt_из_будущего";
        QTest::newRow("10.001 seconds older than the last") << "outdated" << "старое_сообщение";
    }

    void serviceActsOnTheVerdict()
    {
        QFETCH(QString, mutation);
        QFETCH(QString, reason);
        TestEnvironment env;
        LinkWorld world(false);
        // Gives a time relative to the test's clock, in milliseconds. The value is converted to
        // UTC and the format prints no zone, so the Z is added by hand; without it the text would
        // not say that it is UTC.
        auto at = [&](qint64 offsetMs) {
            return env.clock().now().toUTC().addMSecs(offsetMs).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + QLatin1Char('Z');
        };
        // The first context is applied in each row and sets the reference that the second message
        // is judged against.
        world.rabbit()->onMessage(world.context(QStringLiteral("1"), at(0)).body());

        // It has the same time as the first, which the ordering accepts, so a rejection comes from
        // the mutation alone.
        ContextMessage message = world.context(QStringLiteral("2"), at(0));
        if (mutation == "terminal") {
            message.screenTerminalId = QStringLiteral("another-screen");
        } else if (mutation == "taskMethod") {
            message.taskMethod = QStringLiteral("gs_show_banner");
        } else if (mutation == "noPayload") {
            // The message stays valid; the payload is taken away after the first context was
            // applied, so that one remains on screen.
            world.setLaunchPayload(false);
        } else if (mutation == "future") {
            // 301000 ms is 5 minutes 1 second, just over the limit for times ahead of the clock.
            message.createdAt = at(301000);
        } else if (mutation == "outdated") {
            // 10001 ms before the first context, just over the tolerance for late messages.
            message.createdAt = at(-10001);
        }
        world.rabbit()->onMessage(message.body());

        if (reason.isEmpty()) {
            QCOMPARE(world.appliedOrderNumbers(), (QStringList{"1", "2"}));
            QCOMPARE(world.health()->contextUpdates(), 2);
            QVERIFY(world.health()->ignoredByReason().isEmpty());
        } else {
            QCOMPARE(world.appliedOrderNumbers(), QStringList{"1"});
            QCOMPARE(world.shownOrderNumber(), QStringLiteral("1"));
            QCOMPARE(world.health()->contextUpdates(), 1);
            // The whole map is compared: one reason, counted once, and no other reason beside it.
            QCOMPARE(world.health()->ignoredByReason(), (ServiceConnectionHealth::Counts{{reason, 1}}));
        }
        // Received messages are counted before or apart from the verdict, so the total is 2 even
        // when the second one is ignored.
        QCOMPARE(world.health()->rabbitMessages(), 2);
    }
};

GS_TEST_GUILESS_MAIN(TestRabbitIntake)
#include "test_rabbit_intake.moc"
