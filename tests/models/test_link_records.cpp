/*
 * Reads the token, connection, task, payload and broker records from JSON fixtures, writes them
 * again and checks the result, the reading errors and the log text. Table rows can hold only the
 * name of a record, so two functions turn that name into calls on the right type, and the table
 * tests go through them. Unlike the application context, these records have many required values,
 * whose absence is an error naming the path. The remaining tests cover what depends on one record:
 * optional parts, copying with another config, equality by JSON text, and an error object's
 * message.
 */
#include "core/models/auth_data/auth_data.h"
#include "core/models/connect/connect_data.h"
#include "core/models/connect/connect_response.h"
#include "core/models/errors/failed_subscribe_error.h"
#include "core/models/log_text.h"
#include "core/models/payload/root_payload.h"
#include "core/models/rabbit/rabbit_message.h"
#include "core/models/tasks/task_data.h"
#include "core/models/tasks/task_response.h"
#include "model_test_helpers.h"
#include "test_main.h"

#include <QtTest>

namespace {

// Reads `json` as the record named `kind` and writes it again.
Json readAndWrite(const QString &kind, const Json &json)
{
    // Each branch reads and writes with one concrete type. A record used in a new table row needs
    // a branch here first. An exception from fromJson() passes straight through, which the tests
    // for wrong values depend on.
    if (kind == QLatin1String("AuthData")) {
        return AuthData::fromJson(json).toJson();
    }
    if (kind == QLatin1String("ConnectData")) {
        return ConnectData::fromJson(json).toJson();
    }
    if (kind == QLatin1String("ConnectResponse")) {
        return ConnectResponse::fromJson(json).toJson();
    }
    // This record and PayloadData further down are parts of larger records; with branches of their
    // own they can be tested without the surrounding JSON.
    if (kind == QLatin1String("TerminalConfigData")) {
        return TerminalConfigData::fromJson(json).toJson();
    }
    if (kind == QLatin1String("TaskData")) {
        return TaskData::fromJson(json).toJson();
    }
    if (kind == QLatin1String("TaskResponse")) {
        return TaskResponse::fromJson(json).toJson();
    }
    if (kind == QLatin1String("RootPayload")) {
        return RootPayload::fromJson(json).toJson();
    }
    if (kind == QLatin1String("PayloadData")) {
        return PayloadData::fromJson(json).toJson();
    }
    if (kind == QLatin1String("RabbitMessage")) {
        return RabbitMessage::fromJson(json).toJson();
    }
    // Ends the whole test program, so a misspelt name in a row cannot pass as a result. qFatal()
    // does not return, which is why no return statement follows.
    qFatal("unknown record %s", qPrintable(kind));
}

// Picks the logText() overload by the type that the name stands for. Only the four records used in
// the masking table are known here; another name stops the program.
QString maskedLogText(const QString &kind, const Json &json)
{
    if (kind == QLatin1String("AuthData")) {
        return logText(AuthData::fromJson(json));
    }
    if (kind == QLatin1String("ConnectResponse")) {
        return logText(ConnectResponse::fromJson(json));
    }
    if (kind == QLatin1String("RabbitMessage")) {
        return logText(RabbitMessage::fromJson(json));
    }
    if (kind == QLatin1String("RootPayload")) {
        return logText(RootPayload::fromJson(json));
    }
    qFatal("unknown record %s", qPrintable(kind));
}

} // namespace

// The slots share no fields; each test reads its fixture anew, so changes made to a document or a
// record stay within that test.
class TestLinkRecords : public QObject {
    Q_OBJECT

private slots:
    void writesWhatItRead_data();
    void writesWhatItRead();

    void rejectsMissingOrMistypedValues_data();
    void rejectsMissingOrMistypedValues();

    void truncatesIntegers_data();
    void truncatesIntegers();

    void connectResponseWithEmptyConfig();
    void terminalConfigDataWritesOnlyPresentValues_data();
    void terminalConfigDataWritesOnlyPresentValues();
    void copyWithReplacesOnlyTheConfig();

    void taskResponseLeavesOutNullObjects();
    void subscribeResultIsAContext();
    void taskPayloadWithoutDeviceName();

    void payloadModelsPrintClassAndJson();
    void payloadModelsCompareByJsonText();

    void masksSecretsInLogText_data();
    void masksSecretsInLogText();

    void failedSubscribeErrorText_data();
    void failedSubscribeErrorText();
};

// A fixture listed here must already be in the form the record writes: the same keys in the same
// order and whole numbers without a fraction. Otherwise reading and writing would change the text.
void TestLinkRecords::writesWhatItRead_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("fixture");
    QTest::newRow("token response") << "AuthData" << "auth_data.json";
    QTest::newRow("connect request") << "ConnectData" << "connect_data.json";
    QTest::newRow("connect response") << "ConnectResponse" << "connect_response.json";
    QTest::newRow("subscribe task") << "TaskData" << "task_data.json";
    QTest::newRow("subscribe task response") << "TaskResponse" << "task_response_subscribe.json";
    QTest::newRow("stored payload") << "RootPayload" << "root_payload.json";
    QTest::newRow("configuration update") << "RabbitMessage" << "rabbit_update_config.json";
}

void TestLinkRecords::writesWhatItRead()
{
    QFETCH(QString, kind);
    QFETCH(QString, fixture);
    const Json json = modelFixture(fixture);
    // Both sides are dumped by the same function, so spacing in the fixture is ignored, while a
    // lost, added or moved key makes the texts differ.
    QCOMPARE(jsonText(readAndWrite(kind, json)), jsonText(json));
}

// Each row breaks one value of an otherwise readable fixture, so the path in the error can only
// come from that value. A missing key is reported by the path it would have had.
void TestLinkRecords::rejectsMissingOrMistypedValues_data()
{
    // A value of a fixture removed (empty replacement) or replaced; the error names it.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QByteArray>("pointer");
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<QString>("path");

    QTest::newRow("token missing") << "AuthData" << "auth_data.json" << QByteArray("/access_token") << QByteArray()
                                   << "access_token";
    // For a required value null is no better than a missing key: both are errors.
    QTest::newRow("token null") << "AuthData" << "auth_data.json" << QByteArray("/refresh_token")
                                << QByteArray("null") << "refresh_token";
    QTest::newRow("expiry as text") << "AuthData" << "auth_data.json" << QByteArray("/expires_in")
                                    << QByteArray(R"("300")") << "expires_in";
    // The hyphens are part of the key. They need no escaping in a JSON pointer and appear
    // unchanged in the error path.
    QTest::newRow("not-before-policy missing") << "AuthData" << "auth_data.json" << QByteArray("/not-before-policy")
                                               << QByteArray() << "not-before-policy";
    // Index 4 is the fifth attribute, so the fixture has to keep at least five of them.
    QTest::newRow("attribute value as number") << "ConnectData" << "connect_data.json"
                                               << QByteArray("/attributes/4/value") << QByteArray("44")
                                               << "attributes[4].value";
    QTest::newRow("attributes missing") << "ConnectData" << "connect_data.json" << QByteArray("/attributes")
                                        << QByteArray() << "attributes";
    // The port is text in this record, so the bare number 5672 is refused.
    QTest::newRow("broker port as number") << "ConnectResponse" << "connect_response.json"
                                           << QByteArray("/rabbit_mq_config/port") << QByteArray("5672")
                                           << "rabbit_mq_config.port";
    QTest::newRow("broker password missing") << "ConnectResponse" << "connect_response.json"
                                             << QByteArray("/rabbit_mq_config/password") << QByteArray()
                                             << "rabbit_mq_config.password";
    QTest::newRow("broker config missing") << "ConnectResponse" << "connect_response.json"
                                           << QByteArray("/rabbit_mq_config") << QByteArray() << "rabbit_mq_config";
    // The config object itself is required, although it may be empty, as a later test shows.
    QTest::newRow("config missing") << "ConnectResponse" << "connect_response.json" << QByteArray("/config")
                                    << QByteArray() << "config";
    // This value may be left out, but if it is there it has to be a number; being optional does
    // not loosen the type.
    QTest::newRow("session time-out as text") << "ConnectResponse" << "connect_response.json"
                                              << QByteArray("/config/data/session_timeout_minutes")
                                              << QByteArray(R"("240")") << "config.data.session_timeout_minutes";
    // The PIN is text, which lets it keep leading zeros.
    QTest::newRow("PIN as number") << "ConnectResponse" << "connect_response.json"
                                   << QByteArray("/config/data/settings_pin") << QByteArray("4821")
                                   << "config.data.settings_pin";
    QTest::newRow("tasks missing") << "ConnectResponse" << "connect_response.json" << QByteArray("/tasks")
                                   << QByteArray() << "tasks";
    QTest::newRow("attributes as object") << "ConnectResponse" << "connect_response.json"
                                          << QByteArray("/attributes") << QByteArray("{}") << "attributes";
    QTest::newRow("connection number missing") << "ConnectResponse" << "connect_response.json"
                                               << QByteArray("/number") << QByteArray() << "number";
    QTest::newRow("task payload missing") << "TaskData" << "task_data.json" << QByteArray("/payload") << QByteArray()
                                          << "payload";
    QTest::newRow("task status as text") << "TaskResponse" << "task_response_subscribe.json"
                                         << QByteArray("/status") << QByteArray(R"("1")") << "status";
    // A result may be absent or null, but a list is neither an object nor missing.
    QTest::newRow("task result as list") << "TaskResponse" << "task_response_subscribe.json"
                                         << QByteArray("/result") << QByteArray("[]") << "result";
    QTest::newRow("task created_at missing") << "TaskResponse" << "task_response_subscribe.json"
                                             << QByteArray("/created_at") << QByteArray() << "created_at";
    QTest::newRow("seconds_left missing") << "RootPayload" << "root_payload.json" << QByteArray("/seconds_left")
                                          << QByteArray() << "seconds_left";
    QTest::newRow("restaurant address missing") << "RootPayload" << "root_payload.json"
                                                << QByteArray("/payload/terminal_info/restaurant/address")
                                                << QByteArray() << "payload.terminal_info.restaurant.address";
    QTest::newRow("terminal group as text") << "RootPayload" << "root_payload.json"
                                            << QByteArray("/payload/terminal_info/terminal_group")
                                            << QByteArray(R"("Зал")") << "payload.terminal_info.terminal_group";
    // Starts from the fixture of the whole stored payload, so the pointer begins with /payload.
    // The record is read from the inner object, so the path in the error does not.
    QTest::newRow("component name missing") << "PayloadData" << "root_payload.json"
                                            << QByteArray("/payload/connection/component_name") << QByteArray()
                                            << "connection.component_name";
    QTest::newRow("whole record a list") << "RootPayload" << "root_payload.json" << QByteArray("")
                                         << QByteArray("[1]") << "";
}

void TestLinkRecords::rejectsMissingOrMistypedValues()
{
    QFETCH(QString, kind);
    QFETCH(QString, fixture);
    QFETCH(QByteArray, pointer);
    QFETCH(QByteArray, replacement);
    QFETCH(QString, path);
    // The pointer is relative to the whole fixture, so the value is patched first and the document
    // narrowed afterwards.
    Json document = patched(modelFixture(fixture), pointer, replacement);
    // The check for an object keeps the key lookup below from throwing on a document that is a
    // list, which would hide the error under test.
    if (kind == QLatin1String("PayloadData") && document.is_object()) {
        // The inner object is copied before the old document is released, so assigning a part of
        // the document to the document itself works.
        document = document["payload"];
    }
    // The written JSON is not used; the call matters for the exception that reading throws. If
    // nothing is thrown, the helper returns a marker text and the comparison fails.
    QCOMPARE(decodeErrorPath([&] { readAndWrite(kind, document); }), path);
}

// The value is put into the fixture as a number with a fraction or an exponent, and the last
// column is the whole number that must be written back.
void TestLinkRecords::truncatesIntegers_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QByteArray>("pointer");
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("written");

    // Even without a fractional part the form changes: 1.0 goes in and 1 comes out.
    QTest::newRow("task status 1.0") << "TaskResponse" << "task_response_subscribe.json" << QByteArray("/status")
                                     << QByteArray("1.0") << QByteArray("1");
    QTest::newRow("task status 3.7") << "TaskResponse" << "task_response_subscribe.json" << QByteArray("/status")
                                     << QByteArray("3.7") << QByteArray("3");
    QTest::newRow("token expiry") << "AuthData" << "auth_data.json" << QByteArray("/expires_in")
                                  << QByteArray("299.99") << QByteArray("299");
    // 5.7e1 is 57, so nothing is cut off here; the row shows that the exponent form is accepted
    // for a whole number.
    QTest::newRow("connection number") << "ConnectResponse" << "connect_response.json" << QByteArray("/number")
                                       << QByteArray("5.7e1") << QByteArray("57");
    QTest::newRow("session time-out") << "ConnectResponse" << "connect_response.json"
                                      << QByteArray("/config/data/session_timeout_minutes") << QByteArray("240.5")
                                      << QByteArray("240");
    // The fraction is dropped towards zero, giving -1; rounding down would give -2.
    QTest::newRow("negative seconds left") << "RootPayload" << "root_payload.json" << QByteArray("/seconds_left")
                                           << QByteArray("-1.5") << QByteArray("-1");
}

void TestLinkRecords::truncatesIntegers()
{
    QFETCH(QString, kind);
    QFETCH(QString, fixture);
    QFETCH(QByteArray, pointer);
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, written);
    const Json document = patched(modelFixture(fixture), pointer, value);
    const Json result = readAndWrite(kind, document);
    // The pointer that placed the value also finds it in the output, since a record writes its
    // fields under the keys it read. Comparing text tells 1 from 1.0.
    QCOMPARE(jsonText(result[Json::json_pointer(pointer.toStdString())]), QString::fromUtf8(written));
}

// An empty config is allowed and means that there is no config data. It is written back as an
// empty object, without a data key holding null.
void TestLinkRecords::connectResponseWithEmptyConfig()
{
    const Json json = patched(modelFixture(QStringLiteral("connect_response.json")), "/config", "{}");
    const ConnectResponse response = ConnectResponse::fromJson(json);
    QVERIFY(!response.config.data.has_value());
    QCOMPARE(jsonText(response.toJson()["config"]), QStringLiteral("{}"));

    // A null data key must read the same as one that is not there.
    const Json nullData = patched(modelFixture(QStringLiteral("connect_response.json")), "/config/data", "null");
    QVERIFY(!ConnectResponse::fromJson(nullData).config.data.has_value());
}

// Both values are optional and independent of each other, so each is tried alone, then both as
// null, and then both in an order unlike the written one.
void TestLinkRecords::terminalConfigDataWritesOnlyPresentValues_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("written");
    QTest::newRow("only the PIN") << QByteArray(R"({"settings_pin":"4821"})") << R"({"settings_pin":"4821"})";
    QTest::newRow("only the time-out") << QByteArray(R"({"session_timeout_minutes":90})")
                                       << R"({"session_timeout_minutes":90})";
    QTest::newRow("both null") << QByteArray(R"({"session_timeout_minutes":null,"settings_pin":null})") << "{}";
    // Empty text is a present value and is written back; only null or a missing key leaves it out.
    QTest::newRow("empty PIN is a value") << QByteArray(R"({"settings_pin":""})") << R"({"settings_pin":""})";
    // The output order is fixed by the record, so the time-out comes first although the PIN was
    // first in the input.
    QTest::newRow("written in table order")
        << QByteArray(R"({"settings_pin":"0000","session_timeout_minutes":240})")
        << R"({"session_timeout_minutes":240,"settings_pin":"0000"})";
}

void TestLinkRecords::terminalConfigDataWritesOnlyPresentValues()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, written);
    QCOMPARE(jsonText(readAndWrite(QStringLiteral("TerminalConfigData"), jsonOf(json))), written);
}

// The new config has a PIN and no time-out, so it differs from the fixture's in both values.
void TestLinkRecords::copyWithReplacesOnlyTheConfig()
{
    const ConnectResponse original = ConnectResponse::fromJson(modelFixture(QStringLiteral("connect_response.json")));
    TerminalConfig config;
    config.data = TerminalConfigData::fromJson(jsonOf(R"({"settings_pin":"1111"})"));

    const ConnectResponse copy = original.copyWith(config);
    QVERIFY(copy.config == config);
    // The original must still hold the PIN from the fixture, so copyWith() may not change the
    // object it is called on.
    QCOMPARE(original.config.data->settingsPin, QStringLiteral("4821"));
    // The expected record is the original with just its config replaced by hand. Comparing whole
    // records then covers the other fields as well, without listing them.
    ConnectResponse expected = original;
    expected.config = config;
    QVERIFY(copy == expected);
    QCOMPARE(jsonText(copy.toJson()["attributes"]), jsonText(original.toJson()["attributes"]));
}

void TestLinkRecords::taskResponseLeavesOutNullObjects()
{
    Json json = modelFixture(QStringLiteral("task_response_subscribe.json"));
    // One object is set to null and the other removed, so a single document covers both ways of
    // being absent.
    json["payload"] = nullptr;
    json.erase("result");
    const TaskResponse response = TaskResponse::fromJson(json);
    QVERIFY(!response.payload && !response.result);
    const Json written = response.toJson();
    QVERIFY(!written.contains("payload"));
    QVERIFY(!written.contains("result"));
    // Without the two objects the remaining fields are still written in full and in their fixed
    // order; neither missing object leaves a null behind.
    QCOMPARE(jsonText(written),
             QStringLiteral(R"({"id":"a1b2c3d4-e5f6-4789-9abc-def012345678",)"
                            R"("terminal_id":"5b1f0a7e-3c2d-4e8f-9a61-0c7d2e4f8b13","component_key":"iiko-plugin",)"
                            R"("relative_expiration":60,"method":"guest_screen_subscribe","status":1,)"
                            R"("updated_at":"2025-03-14T09:20:12.118304","created_at":"2025-03-14T09:20:11.905117"})"));
}

// The result of a subscribe task is kept as JSON inside the response and can be read as an
// AppContext in a second step. This ties the two records together: the fixture's result must suit
// the context reader.
void TestLinkRecords::subscribeResultIsAContext()
{
    const TaskResponse response = TaskResponse::fromJson(modelFixture(QStringLiteral("task_response_subscribe.json")));
    const AppContext context = AppContext::fromJson(*response.result);
    QCOMPARE(context.terminalId, QStringLiteral("5b1f0a7e-3c2d-4e8f-9a61-0c7d2e4f8b13"));
    // The value is present and false, which differs from an unset optional.
    QCOMPARE(context.orderOpened, false);
    QVERIFY(!context.order);
}

// The device name may be missing without an error, but it is not a nullable field: it becomes
// empty text and is written back, so the output has a key that the input lacked.
void TestLinkRecords::taskPayloadWithoutDeviceName()
{
    const TaskPayload payload =
        TaskPayload::fromJson(jsonOf(R"({"terminal_id":"9d4e","component_key":"guest-screen-app"})"));
    QCOMPARE(payload.deviceName, QString());
    QCOMPARE(jsonText(payload.toJson()),
             QStringLiteral(R"({"terminal_id":"9d4e","device_name":"","component_key":"guest-screen-app"})"));
}

void TestLinkRecords::payloadModelsPrintClassAndJson()
{
    const RootPayload root = RootPayload::fromJson(modelFixture(QStringLiteral("root_payload.json")));
    // The right side is built from the model's own JSON, so this line checks only the class name
    // in front. The next check spells out a full text.
    QCOMPARE(root.payload.toString(), QStringLiteral("PayloadData: ") + jsonText(root.payload.toJson()));
    QCOMPARE(root.payload.terminalInfo.terminal.toString(),
             QStringLiteral(R"(IikoTerminal: {"id":"5b1f0a7e-3c2d-4e8f-9a61-0c7d2e4f8b13","name":"Касса 2"})"));
    // toJsonString() gives the JSON alone, without the class name that toString() puts before it.
    QCOMPARE(root.payload.connection.toJsonString(),
             QStringLiteral(R"({"terminal_id":"5b1f0a7e-3c2d-4e8f-9a61-0c7d2e4f8b13","component_name":"iiko-plugin"})"));
}

void TestLinkRecords::payloadModelsCompareByJsonText()
{
    const RootPayload root = RootPayload::fromJson(modelFixture(QStringLiteral("root_payload.json")));
    // Read a second time from the fixture, so that equality rests on the content and not on a
    // shared object.
    const RootPayload same = RootPayload::fromJson(modelFixture(QStringLiteral("root_payload.json")));
    QVERIFY(root == same);
    // Equal models must have equal hashes, or a QHash or QSet would treat them as different keys.
    QCOMPARE(qHash(root.payload), qHash(same.payload));

    RootPayload other = same;
    // Changes one text three levels down. It must make both the payload and the root around it
    // unequal, since the JSON text of each contains the address.
    other.payload.terminalInfo.restaurant.address = QStringLiteral("г. Казань, ул. Пушкина, 1");
    QVERIFY(!(root == other));
    QVERIFY(!(root.payload == other.payload));

    // Different classes with the same JSON text are equal models.
    IikoTerminal terminal;
    terminal.id = QStringLiteral("e2a1");
    terminal.name = QStringLiteral("Зал");
    IikoTerminalGroup group;
    group.id = QStringLiteral("e2a1");
    group.name = QStringLiteral("Зал");
    // Both are used through their common base type, whose comparison and hash work on the JSON
    // text; here both texts are {"id":"e2a1","name":"Зал"}.
    const JsonSerializableModel &a = terminal;
    const JsonSerializableModel &b = group;
    QVERIFY(a == b);
    QCOMPARE(qHash(a), qHash(b));
    // The printed texts still differ, because toString() puts the class name first. Equal models
    // therefore need not print alike.
    QVERIFY(a.toString() != b.toString());
}

// The secrets column lists texts that must be gone from the log text, and the kept column texts
// that must be in it. Kept texts include the masked keys, so a key may not be dropped along with
// its value.
void TestLinkRecords::masksSecretsInLogText_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<QStringList>("secrets");
    QTest::addColumn<QStringList>("kept");

    QTest::newRow("tokens") << "AuthData" << "auth_data.json"
                            << QStringList{QStringLiteral("eyJhbGciOiJSUzI1NiIsInR5cCIgOiAiSldUIn0"),
                                           QStringLiteral("eyJhbGciOiJIUzUxMiJ9")}
                            << QStringList{QStringLiteral(R"("token_type":"Bearer")"),
                                           QStringLiteral(R"("access_token":"***")"),
                                           QStringLiteral(R"("refresh_token":"***")")};
    // Only the password and the PIN are hidden; the broker user and the time-out next to them stay
    // readable.
    QTest::newRow("broker password and PIN")
        << "ConnectResponse" << "connect_response.json"
        << QStringList{QStringLiteral("Xq7!vR2#mP9z"), QStringLiteral("4821")}
        << QStringList{QStringLiteral(R"("user":"gs-9d4e2c1a")"), QStringLiteral(R"("password":"***")"),
                       QStringLiteral(R"("settings_pin":"***")"), QStringLiteral(R"("session_timeout_minutes":240)")};
    // The PIN lies inside a broker message here, so masking has to reach into nested objects.
    QTest::newRow("PIN of a configuration update")
        << "RabbitMessage" << "rabbit_update_config.json" << QStringList{QStringLiteral("7305")}
        << QStringList{QStringLiteral(R"("settings_pin":"***")"), QStringLiteral(R"("key":"guest-screen-app")")};
    // The empty list of secrets also switches on the last check of the test, that the log text
    // equals the written JSON.
    QTest::newRow("no secrets, nothing changed") << "RootPayload" << "root_payload.json" << QStringList{}
                                                 << QStringList{QStringLiteral("Чайхона №1 на Баумана")};
}

void TestLinkRecords::masksSecretsInLogText()
{
    QFETCH(QString, kind);
    QFETCH(QString, fixture);
    QFETCH(QStringList, secrets);
    QFETCH(QStringList, kept);
    const Json json = modelFixture(fixture);
    const QString masked = maskedLogText(kind, json);
    for (const QString &secret : secrets) {
        // On failure the log text is printed, which shows what was left in it.
        QVERIFY2(!masked.contains(secret), qPrintable(masked));
    }
    for (const QString &text : kept) {
        QVERIFY2(masked.contains(text), qPrintable(masked));
    }
    // Storage and the wire keep the values.
    const QString stored = jsonText(readAndWrite(kind, json));
    // This also proves that the fixture really contains the secrets. Without it, the first loop
    // would pass even if they had never been there.
    for (const QString &secret : secrets) {
        QVERIFY(stored.contains(secret));
    }
    // A record with nothing to hide must be logged exactly as it is written, so masking may not
    // reorder or reformat it.
    if (secrets.isEmpty()) {
        QCOMPARE(masked, stored);
    }
}

void TestLinkRecords::failedSubscribeErrorText_data()
{
    // A separate flag is needed because an empty message and no message are different cases, and
    // the message column is empty in both.
    QTest::addColumn<bool>("hasMessage");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    QTest::newRow("without message") << false << QString() << "FailedSubscribeError";
    // The message is put in double quotes after the class name; without a message the colon is
    // left out too.
    QTest::newRow("with message") << true << "status[2]" << R"(FailedSubscribeError: "status[2]")";
    QTest::newRow("Russian message") << true << "подписка не удалась" << R"(FailedSubscribeError: "подписка не удалась")";
    QTest::newRow("empty message") << true << QString() << R"(FailedSubscribeError: "")";
}

void TestLinkRecords::failedSubscribeErrorText()
{
    QFETCH(bool, hasMessage);
    QFETCH(QString, message);
    QFETCH(QString, text);
    // The flag chooses the constructor, so the row without a message never passes its empty text
    // on.
    const FailedSubscribeError error = hasMessage ? FailedSubscribeError(message) : FailedSubscribeError();
    QCOMPARE(error.toString(), text);
    // what() must hold the same text as UTF-8, which the row with a Russian message makes visible.
    QCOMPARE(QString::fromUtf8(error.what()), text);
    QCOMPARE(error.message().has_value(), hasMessage);
    // Throwing copies the error, and the handler sees only std::exception. The text has to survive
    // the copy and be reachable through the base class.
    try {
        throw error;
    } catch (const std::exception &caught) {
        QCOMPARE(QString::fromUtf8(caught.what()), text);
    }
}

// The moc file below has to come after the class above, since it defines the meta-object members
// of that class.
GS_TEST_GUILESS_MAIN(TestLinkRecords)
#include "test_link_records.moc"
