/*
 * Checks how RabbitMessage turns JSON into typed data and back. Test rows hold either whole
 * messages or fragments that taskMessage wraps into a create_task message; fromJson decodes them,
 * and the slots then check the kind of data chosen, the fields read, the JSON written by toJson or
 * the path of a decode error. A slot ending in _data feeds the slot of the same name, so its
 * column names and types must match the QFETCH lines there. Times without a zone depend on the
 * process time zone, which initTestCase sets and cleanupTestCase puts back.
 */
#include "core/models/log_text.h"
#include "core/models/rabbit/rabbit_message.h"
#include "model_test_helpers.h"
#include "test_main.h"

#include <QtTest>

#include <ctime>

class TestRabbitMessage : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void decodesDataByMethod_data();
    void decodesDataByMethod();
    void readsContextTask();
    void unknownMethodKeepsDataUnread();
    void contextTaskRoundTrip();
    void taskWithoutOptionalValues();

    void rejectsBadMessages_data();
    void rejectsBadMessages();

    void readsCreatedAt_data();
    void readsCreatedAt();
    void writesCreatedAtBack_data();
    void writesCreatedAtBack();
    void rejectsBadCreatedAt_data();
    void rejectsBadCreatedAt();
    void withoutCreatedAt_data();
    void withoutCreatedAt();

private:
    // Value of TZ before the run, kept from initTestCase to cleanupTestCase. Empty stands for both
    // an unset and an empty variable.
    QByteArray m_previousTz;
};

namespace {

// Wraps raw JSON members into a valid context task. The argument comes without a leading comma,
// which is added only when there is something to append: "created_at":null gives
// "payload":{},"created_at":null, while an empty argument leaves just the method and an empty
// payload. The closing "}}" ends the data object and the envelope.
Json taskMessage(const QByteArray &dataMembers)
{
    return jsonOf(R"({"method":"create_task","data":{"method":"gs_update_context","payload":{})"
                  + (dataMembers.isEmpty() ? QByteArray() : "," + dataMembers) + "}}");
}

} // namespace

void TestRabbitMessage::initTestCase()
{
    // Local time five hours ahead of UTC all year, so times without a zone are checked against
    // a known offset.
    m_previousTz = qgetenv("TZ");
    // POSIX reverses the sign: the number is what must be added to local time to get UTC, so -5
    // means five hours ahead. The angle brackets are required because the zone name contains a
    // plus sign and digits.
    qputenv("TZ", "<+05>-5");
    // Makes the C library take up the changed variable; without it the earlier zone could stay in
    // use.
    tzset();
}

void TestRabbitMessage::cleanupTestCase()
{
    // An empty saved value removes the variable, because setting TZ to an empty string is not the
    // same as leaving it unset.
    if (m_previousTz.isEmpty()) {
        qunsetenv("TZ");
    } else {
        qputenv("TZ", m_previousTz);
    }
    tzset();
}

void TestRabbitMessage::decodesDataByMethod_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("configUpdate");
    QTest::addColumn<bool>("gsUpdateContext");

    QTest::newRow("configuration update") << readTestData("models/rabbit_update_config.json") << "update"
                                          << true << false;
    QTest::newRow("context update task") << readTestData("models/rabbit_create_task.json") << "task" << false
                                         << true;
    // The kind of data depends on the envelope's method alone. The task's own method only decides
    // isGsUpdateContext, so a foreign or absent one still decodes as a task.
    QTest::newRow("task of another method")
        << QByteArray(R"({"method":"create_task","data":{"method":"print_bill","payload":{}}})") << "task" << false
        << false;
    QTest::newRow("task without method")
        << QByteArray(R"({"method":"create_task","data":{"payload":{}}})") << "task" << false << false;
    // The reverse case: the context method inside data has no effect unless the envelope says
    // create_task.
    QTest::newRow("context method on the envelope is not a task")
        << QByteArray(R"({"method":"gs_update_context","data":{"method":"gs_update_context","payload":{}}})")
        << "raw" << false << false;
    QTest::newRow("ping") << QByteArray(R"({"method":"ping","data":{}})") << "raw" << false << false;
    // Method names are matched with case. The numeric terminal_id does no harm here, since raw
    // data is not checked field by field.
    QTest::newRow("method in other case")
        << QByteArray(R"({"method":"Update_Config","data":{"terminal_id":1}})") << "raw" << false << false;
}

void TestRabbitMessage::decodesDataByMethod()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, kind);
    QFETCH(bool, configUpdate);
    QFETCH(bool, gsUpdateContext);
    const RabbitMessage message = RabbitMessage::fromJson(jsonOf(json));
    // The first accessor that holds something names the kind, and "none" would mean that the
    // message kept no data at all.
    const QString actual = message.updateConfigData() ? QStringLiteral("update")
        : message.createTaskData()                    ? QStringLiteral("task")
        : message.rawData()                           ? QStringLiteral("raw")
                                                      : QStringLiteral("none");
    QCOMPARE(actual, kind);
    QCOMPARE(message.isConfigUpdate(), configUpdate);
    QCOMPARE(message.isGsUpdateContext(), gsUpdateContext);
}

void TestRabbitMessage::readsContextTask()
{
    const RabbitMessage message = RabbitMessage::fromJson(modelFixture(QStringLiteral("rabbit_create_task.json")));
    // The result is dereferenced without a check, so the fixture has to decode as a task for the
    // rest of this test to run.
    const CreateTaskData &task = *message.createTaskData();
    QCOMPARE(task.id, QStringLiteral("f0e1d2c3-b4a5-4968-8776-655443322110"));
    QCOMPARE(task.terminalId, QStringLiteral("9d4e2c1a-7b3f-4a8e-b6d0-5c1e3f7a9b2d"));
    QCOMPARE(task.componentKey, QStringLiteral("guest-screen-app"));
    QCOMPARE(task.relativeExpiration, 60);
    QVERIFY(task.isGsUpdateContext());
    // The payload carries its own terminal id, different from the task's id above, so reading one
    // in place of the other fails the test.
    QCOMPARE(task.payload.terminalId, QStringLiteral("5b1f0a7e-3c2d-4e8f-9a61-0c7d2e4f8b13"));
    QVERIFY(task.payload.roundingRule == RoundingRule::none);
    QVERIFY(task.payload.isPaymentScreen());
    QCOMPARE(task.payload.order->orderItems[0].primary.name, QStringLiteral("Лагман уйгурский"));
    QCOMPARE(task.payload.order->getTotalPrice().toString(), QStringLiteral("520"));
    // 12:26:53.589793 at +03:00
    QVERIFY(task.createdAt.has_value());
    // QTime stops at milliseconds, so this comparison covers 09:26:53.589 and the next one the
    // remaining 793 microseconds.
    QCOMPARE(task.createdAt->toDateTime().toUTC(),
             QDateTime(QDate(2025, 3, 14), QTime(9, 26, 53, 589), Qt::UTC));
    QCOMPARE(task.createdAt->microsSinceEpoch() % 1000, 793);
}

void TestRabbitMessage::unknownMethodKeepsDataUnread()
{
    // The data would not read as a task; for an unknown method it is not read at all.
    const QByteArray text =
        R"({"method":"terminal_status","data":{"payload":"не контекст","created_at":"вчера","n":[1,2.5,{"x":null}]}})";
    const RabbitMessage message = RabbitMessage::fromJson(jsonOf(text));
    QVERIFY(message.rawData());
    // Both sides go through jsonText, so the layout of the literal does not matter, but the nested
    // number, fraction and null must survive.
    QCOMPARE(jsonText(message.toJson()), jsonText(jsonOf(text)));
}

void TestRabbitMessage::contextTaskRoundTrip()
{
    const RabbitMessage message = RabbitMessage::fromJson(modelFixture(QStringLiteral("rabbit_create_task.json")));
    const Json written = message.toJson();
    // The fixture's +03:00 time comes back in UTC, three hours earlier on the clock, with all six
    // fractional digits.
    QCOMPARE(written["data"]["created_at"], Json("2025-03-14T09:26:53.589793Z"));
    const RabbitMessage again = RabbitMessage::fromJson(written);
    QVERIFY(again == message);
    // Comparing the text as well shows that a second pass through reading and writing changes
    // nothing in the output.
    QCOMPARE(jsonText(again.toJson()), jsonText(written));
}

void TestRabbitMessage::taskWithoutOptionalValues()
{
    // Only the method and an empty payload are present. Absent texts read as empty strings, an
    // absent expiration as 0 and an empty payload as a default AppContext.
    const RabbitMessage message = RabbitMessage::fromJson(taskMessage({}));
    const CreateTaskData &task = *message.createTaskData();
    QCOMPARE(task.id, QString());
    QCOMPARE(task.terminalId, QString());
    QCOMPARE(task.componentKey, QString());
    QCOMPARE(task.relativeExpiration, 0);
    QVERIFY(task.payload == AppContext());
    // Defaults are written out, while the absent creation time is left out. The expected side is a
    // plain string, so member order and spacing have to match exactly.
    QCOMPARE(jsonText(message.toJson()),
             QStringLiteral(R"({"method":"create_task","data":{"id":"","terminal_id":"","component_key":"",)"
                            R"("relative_expiration":0,"method":"gs_update_context",)"
                            R"("payload":{"roundingRule":"Down","greetingPromoImages":[]}}})"));
}

// The path column names the member that fails, counted from the envelope: dots lead into objects
// and [0] picks an array element. An empty path means the message itself is at fault.
void TestRabbitMessage::rejectsBadMessages_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("path");

    QTest::newRow("not an object") << QByteArray(R"("create_task")") << "";
    QTest::newRow("method missing") << QByteArray(R"({"data":{}})") << "method";
    QTest::newRow("method as number") << QByteArray(R"({"method":1,"data":{}})") << "method";
    // Data is required even for a method whose data is never interpreted, and it has to be an
    // object; text that merely contains "{}" is refused in the next row.
    QTest::newRow("data missing") << QByteArray(R"({"method":"ping"})") << "data";
    QTest::newRow("data as text") << QByteArray(R"({"method":"ping","data":"{}"})") << "data";
    // Unlike the id or the expiration, the payload has no default: leaving it out and giving null
    // fail alike.
    QTest::newRow("task without payload")
        << QByteArray(R"({"method":"create_task","data":{"method":"gs_update_context"}})") << "data.payload";
    QTest::newRow("task payload null")
        << QByteArray(R"({"method":"create_task","data":{"payload":null}})") << "data.payload";
    QTest::newRow("task id as number") << QByteArray(R"({"method":"create_task","data":{"id":7,"payload":{}}})")
                                       << "data.id";
    // This task has no method, yet its payload is still read as a context, and the error path
    // reaches down to the bad quantity.
    QTest::newRow("unreadable context")
        << QByteArray(R"({"method":"create_task","data":{"payload":{"order":{"orderItems":[{"primary":)"
                      R"({"quantity":"две"}}]}}}})")
        << "data.payload.order.orderItems[0].primary.quantity";
    // The update has a data member of its own inside the envelope's data, hence the paths that
    // start with data.data below.
    QTest::newRow("update without key")
        << QByteArray(R"({"method":"update_config","data":{"terminal_id":"9d4e","data":{}}})") << "data.key";
    QTest::newRow("update without data")
        << QByteArray(R"({"method":"update_config","data":{"terminal_id":"9d4e","key":"guest-screen-app"}})")
        << "data.data";
    QTest::newRow("update PIN as number")
        << QByteArray(R"({"method":"update_config","data":{"terminal_id":"9d4e","key":"guest-screen-app",)"
                      R"("data":{"settings_pin":7305}}})")
        << "data.data.settings_pin";
}

void TestRabbitMessage::rejectsBadMessages()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, path);
    // The text is parsed outside the lambda, so the checked path can come only from fromJson and
    // not from the JSON parser.
    const Json document = jsonOf(json);
    QCOMPARE(decodeErrorPath([&] { RabbitMessage::fromJson(document); }), path);
}

// The expected time is split in two: an instant in whole milliseconds, and the 0 to 999
// microseconds left over, which QDateTime cannot hold.
void TestRabbitMessage::readsCreatedAt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QDateTime>("instant");
    QTest::addColumn<qint64>("micros");

    const QDate day(2025, 3, 14);
    QTest::newRow("UTC") << "2025-03-14T09:26:53Z" << QDateTime(day, QTime(9, 26, 53), Qt::UTC) << qint64(0);
    QTest::newRow("UTC with microseconds")
        << "2025-03-14T09:26:53.589793Z" << QDateTime(day, QTime(9, 26, 53, 589), Qt::UTC) << qint64(793);
    // The digits are a decimal fraction of a second, so .5 means 500 ms and not 5 ms.
    QTest::newRow("milliseconds") << "2025-03-14T09:26:53.5Z" << QDateTime(day, QTime(9, 26, 53, 500), Qt::UTC)
                                  << qint64(0);
    // Of .123456789 the first three digits go to the instant, 456 to the microseconds, and 789 is
    // dropped; rounding would have given 457.
    QTest::newRow("nanoseconds cut to microseconds")
        << "2025-03-14T09:26:53.123456789Z" << QDateTime(day, QTime(9, 26, 53, 123), Qt::UTC) << qint64(456);
    QTest::newRow("Moscow offset") << "2025-03-14T12:26:53+03:00" << QDateTime(day, QTime(9, 26, 53), Qt::UTC)
                                   << qint64(0);
    QTest::newRow("offset without colon")
        << "2025-03-14T12:26:53+0300" << QDateTime(day, QTime(9, 26, 53), Qt::UTC) << qint64(0);
    // A negative offset is added to reach UTC, minutes included: 04:56:53 plus 4:30 is 09:26:53.
    QTest::newRow("negative half-hour offset")
        << "2025-03-14T04:56:53-04:30" << QDateTime(day, QTime(9, 26, 53), Qt::UTC) << qint64(0);
    // 02:00 on the 15th minus five hours is 21:00 on the 14th, so the date has to move with the
    // time.
    QTest::newRow("offset across midnight")
        << "2025-03-15T02:00:00+05:00" << QDateTime(day, QTime(21, 0), Qt::UTC) << qint64(0);
    QTest::newRow("zero offset") << "2025-03-14T09:26:53+00:00" << QDateTime(day, QTime(9, 26, 53), Qt::UTC)
                                 << qint64(0);
    // Holds only under the zone set in initTestCase: 14:26:53.25 minus five hours is 09:26:53.250
    // UTC.
    QTest::newRow("no zone is local time (+05 here)")
        << "2025-03-14T14:26:53.25" << QDateTime(day, QTime(9, 26, 53, 250), Qt::UTC) << qint64(0);
}

void TestRabbitMessage::readsCreatedAt()
{
    QFETCH(QString, text);
    QFETCH(QDateTime, instant);
    QFETCH(qint64, micros);
    // The text is placed between quotes without escaping, so a row must not contain a quote or a
    // backslash.
    const RabbitMessage message =
        RabbitMessage::fromJson(taskMessage("\"created_at\":\"" + text.toUtf8() + "\""));
    const auto &createdAt = message.createTaskData()->createdAt;
    QVERIFY(createdAt.has_value());
    QCOMPARE(createdAt->msecsSinceEpoch(), instant.toMSecsSinceEpoch());
    // Subtracting the whole milliseconds leaves the part below them, for example 793 for .589793.
    QCOMPARE(createdAt->microsSinceEpoch() - createdAt->msecsSinceEpoch() * 1000, micros);
}

// Fractions are written with three digits, or with six when there are microseconds: a whole second
// gets .000 and .25 becomes .250. Times with an offset are written in UTC with Z, and times
// without a zone stay without one.
void TestRabbitMessage::writesCreatedAtBack_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written");
    QTest::newRow("UTC") << "2025-03-14T09:26:53Z" << "2025-03-14T09:26:53.000Z";
    QTest::newRow("offset turned into UTC") << "2025-03-14T12:26:53.589793+03:00" << "2025-03-14T09:26:53.589793Z";
    QTest::newRow("local stays local") << "2025-03-14T14:26:53.25" << "2025-03-14T14:26:53.250";
}

void TestRabbitMessage::writesCreatedAtBack()
{
    QFETCH(QString, text);
    QFETCH(QString, written);
    const RabbitMessage message =
        RabbitMessage::fromJson(taskMessage("\"created_at\":\"" + text.toUtf8() + "\""));
    const Json json = message.toJson();
    QCOMPARE(json["data"]["created_at"], Json(written.toStdString()));
    // The written time reads back as the same instant.
    QVERIFY(RabbitMessage::fromJson(json) == message);
}

// The column holds raw JSON with its own quotes, because the last two rows are a number and an
// object rather than text.
void TestRabbitMessage::rejectsBadCreatedAt_data()
{
    QTest::addColumn<QByteArray>("value");
    QTest::newRow("date only") << QByteArray(R"("2025-03-14")");
    QTest::newRow("Russian date format") << QByteArray(R"("14.03.2025 09:26:53")");
    // Has the right shape but names a day that does not exist, so matching the pattern alone is
    // not enough.
    QTest::newRow("no such day") << QByteArray(R"("2025-02-30T10:00:00Z")");
    QTest::newRow("hour 25") << QByteArray(R"("2025-03-14T25:00:00Z")");
    QTest::newRow("offset hours 24") << QByteArray(R"("2025-03-14T09:26:53+24:00")");
    QTest::newRow("offset minutes 75") << QByteArray(R"("2025-03-14T09:26:53+03:75")");
    QTest::newRow("words") << QByteArray(R"("вчера")");
    // Empty text is an error, whereas null and an absent member count as having no time; see
    // withoutCreatedAt.
    QTest::newRow("empty text") << QByteArray(R"("")");
    QTest::newRow("seconds since epoch") << QByteArray("1741944413");
    QTest::newRow("object") << QByteArray(R"({"$date":"2025-03-14T09:26:53Z"})");
}

void TestRabbitMessage::rejectsBadCreatedAt()
{
    QFETCH(QByteArray, value);
    const Json message = taskMessage("\"created_at\":" + value);
    QCOMPARE(decodeErrorPath([&] { RabbitMessage::fromJson(message); }), QStringLiteral("data.created_at"));
}

// Both ways of giving no time must end in the same state, so null is not written back as null.
void TestRabbitMessage::withoutCreatedAt_data()
{
    QTest::addColumn<QByteArray>("members");
    QTest::newRow("absent") << QByteArray();
    QTest::newRow("null") << QByteArray(R"("created_at":null)");
}

void TestRabbitMessage::withoutCreatedAt()
{
    QFETCH(QByteArray, members);
    const RabbitMessage message = RabbitMessage::fromJson(taskMessage(members));
    QVERIFY(!message.createTaskData()->createdAt.has_value());
    QVERIFY(!message.toJson()["data"].contains("created_at"));
    QVERIFY(!logText(message).contains(QStringLiteral("created_at")));
}

// The moc include that follows is needed because a Q_OBJECT class is defined in this source file
// and not in a header.
GS_TEST_GUILESS_MAIN(TestRabbitMessage)
#include "test_rabbit_message.moc"
