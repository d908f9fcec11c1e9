/*
 * Tests the services that keep the login, the payload, the device name and the terminal id, with
 * fake servers in place of the backend. Each test builds a TestEnvironment and then a BackendWorld
 * before it resolves a service, because the world provides the wiring. Much of the state passes
 * through ToolsStorage: a value is put there, a service reads it in init(), and the test compares
 * what the service holds with the lines it logged. The last test makes a series of calls and
 * searches logs, reports and alerts for the secrets involved.
 */
#include "core/api/auth_rest_client.h"
#include "core/api/request.h"
#include "core/api/terminals_rest_client.h"
#include "core/services/service_auth.h"
#include "core/services/service_device.h"
#include "core/services/service_payloads.h"
#include "core/services/settings_pin_attempts.h"
#include "core/services/service_terminals.h"
#include "backend_world.h"
#include "support/di/service_registry.h"
#include "support/storage/tools_storage.h"
#include "support/tools/tools_flushbar.h"
#include "support/time/timer.h"
#include "test_support.h"
#include "test_main.h"

#include <QCoro/QCoroTask>
#include <QUuid>
#include <QtTest>

namespace {

using namespace std::chrono_literals;

// The lifetime of the refresh token is not set here; it shows up as 0 in the logged JSON that
// setAuthDataLogsMaskedAndStores expects.
AuthData authData(const QString &access, const QString &refresh)
{
    AuthData data;
    data.accessToken = access;
    data.refreshToken = refresh;
    data.tokenType = QStringLiteral("Bearer");
    data.expiresIn = 300;
    return data;
}

// Built through JSON text and fromJson, so the sample takes the same way as a payload read back
// from the storage.
RootPayload samplePayload(int secondsLeft)
{
    return RootPayload::fromJson(JsonText::parse(FakePayloadService::samplePayload(secondsLeft)));
}

// Asks the registry on each call instead of keeping the pointer, so a test gets the store of its
// own world. Call it after the world has been built.
std::shared_ptr<ToolsStorage> storage()
{
    return di::get<ToolsStorage>();
}

} // namespace

class TestBackendServices : public QObject {
    Q_OBJECT

private slots:
    // Qt calls this before the first test function, so the variable is set by the time the worlds
    // are built.
    void initTestCase() { qputenv("GUEST_SCREEN_KEYCHAIN", "off"); }

    void setAuthDataLogsMaskedAndStores()
    {
        TestEnvironment env;
        BackendWorld world;
        auto auth = di::get<ServiceAuth>();
        auth->setAuthData(authData("secret-access", "secret-refresh"));
        // The expected text ends after the refresh token, so the keys logged after it are not
        // fixed by this check. The lifetimes are readable, the two tokens masked.
        QVERIFY2(env.log().contains(R"([ServiceAuth.setAuthData] Вызван {"access_token":"***","expires_in":300,"refresh_expires_in":0,"refresh_token":"***")"),
                 qPrintable(env.log().all()));
        // The storage writes a log line of its own, so it has to mask the value as well as the
        // service does.
        QVERIFY(env.log().contains("ToolsStorage putString[ServiceAuth.keyStorageAuthData][***]"));
        const auto stored = storage()->getStringNullable(QStringLiteral("ServiceAuth.keyStorageAuthData"));
        // Masking concerns the log alone. The stored text keeps the real token, otherwise a
        // restart could not use it.
        QCOMPARE(AuthData::fromJson(JsonText::parse(*stored)).accessToken, QStringLiteral("secret-access"));

        // clear() goes through setAuthData with no data, as the log line shows, and removes the
        // stored entry instead of writing an empty one.
        auth->clear();
        QVERIFY(env.log().contains("[ServiceAuth.setAuthData] Вызван null"));
        QVERIFY(!storage()->getStringNullable(QStringLiteral("ServiceAuth.keyStorageAuthData")));
        // Searched at the end, so that the lines written while clearing are covered too.
        QVERIFY(!env.log().all().contains("secret-access"));
        QVERIFY(!env.log().all().contains("secret-refresh"));
    }

    void initReadsStoredLoginData_data()
    {
        QTest::addColumn<QString>("stored"); // "-": nothing stored
        QTest::addColumn<bool>("held");
        QTest::newRow("nothing stored") << "-" << false;
        QTest::newRow("readable") << JsonText::dump(authData("a", "r").toJson()) << true;
        QTest::newRow("not JSON") << "{broken" << false;
        // Well-formed JSON is not enough: without the other keys the login is refused as a whole,
        // not held in part.
        QTest::newRow("missing key") << R"({"access_token":"a"})" << false;
    }

    void initReadsStoredLoginData()
    {
        QFETCH(QString, stored);
        QFETCH(bool, held);
        TestEnvironment env;
        BackendWorld world;
        // The dash marks "nothing stored", because an empty string would itself be a value that
        // can be stored.
        if (stored != QLatin1String("-")) {
            storage()->putString(QStringLiteral("ServiceAuth.keyStorageAuthData"), stored);
        }
        auto auth = di::get<ServiceAuth>();
        // init() does the reading, so the value has to be in the storage before this call.
        auth->init();
        QCOMPARE(auth->authData().has_value(), held);
        // The line is expected when something was stored and could not be used: "{broken" gives
        // true, a readable login and a missing one give false.
        QCOMPARE(env.log().contains("Сохраненное значение отброшено key[ServiceAuth.keyStorageAuthData]"),
                 stored != QLatin1String("-") && !held);
    }

    void isContainsToken_data()
    {
        QTest::addColumn<bool>("hasData");
        QTest::addColumn<QString>("access");
        QTest::addColumn<QString>("refresh");
        QTest::addColumn<bool>("contains");
        QTest::newRow("no data") << false << "" << "" << false;
        QTest::newRow("access token") << true << "a" << "" << true;
        // One token of either sort is enough, so a true answer does not promise that there is an
        // access token.
        QTest::newRow("only a refresh token") << true << "" << "r" << true;
        QTest::newRow("both empty") << true << "" << "" << false;
    }

    void isContainsToken()
    {
        QFETCH(bool, hasData);
        QFETCH(QString, access);
        QFETCH(QString, refresh);
        QFETCH(bool, contains);
        TestEnvironment env;
        BackendWorld world;
        auto auth = di::get<ServiceAuth>();
        // Without data setAuthData is not called at all, which is a different state from a login
        // with two empty tokens.
        if (hasData) {
            auth->setAuthData(authData(access, refresh));
        }
        QCOMPARE(auth->isContainsToken(), contains);
    }

    void clearAppForgetsLoginAndPayload()
    {
        TestEnvironment env;
        BackendWorld world;
        auto auth = di::get<ServiceAuth>();
        auto payloads = di::get<ServicePayloads>();
        auth->setAuthData(authData("a", "r"));
        payloads->setData(samplePayload(1));
        // Called on the login service alone, yet the payload has to go too, from memory and from
        // the storage. Otherwise the next start would restore it.
        auth->clearApp();
        QVERIFY(!auth->authData());
        QVERIFY(!payloads->payload());
        QVERIFY(!storage()->getStringNullable(QStringLiteral("ServiceAuth.keyStorageAuthData")));
        QVERIFY(!storage()->getStringNullable(QStringLiteral("ServicePayloads.keyPayload")));
    }

    // A new token is held and stored; with the overlay asked for, the request shows one
    // cancelable progress overlay and closes it again, without it none.
    void getNewTokenKeepsTheNewToken_data()
    {
        QTest::addColumn<bool>("withOverlay");
        QTest::newRow("without the overlay") << false;
        QTest::newRow("with the overlay") << true;
    }

    void getNewTokenKeepsTheNewToken()
    {
        QFETCH(bool, withOverlay);
        TestEnvironment env;
        BackendWorld world;
        auto auth = di::get<ServiceAuth>();
        const auto outcome = QCoro::waitFor(auth->getNewToken(withOverlay));
        QVERIFY(outcome.isSuccess());
        // The first token the fake server issues. The same value has to be returned to the caller
        // and held by the service.
        QCOMPARE(outcome.value().accessToken, QStringLiteral("access-1"));
        QCOMPARE(auth->accessToken(), QStringLiteral("access-1"));
        QVERIFY(storage()->getStringNullable(QStringLiteral("ServiceAuth.keyStorageAuthData")));
        // The list still has an overlay after it is closed, so its size tells how many were shown,
        // while openCount() below tells how many are still open.
        QCOMPARE(world.progress->entries.size(), withOverlay ? 1 : 0);
        if (withOverlay) {
            QVERIFY(world.progress->entries.first().isCancelable);
        }
        QCOMPARE(world.progress->openCount(), 0);
    }

    void getNewTokenFailures_data()
    {
        // The three rows fail at different stages, and the error type tells them apart: an answer
        // with an error status, no connection, and an answer that cannot be decoded.
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("errorType");
        QTest::newRow("refused") << "refused" << "RequestException";
        QTest::newRow("no server") << "unreachable" << "HttpError";
        QTest::newRow("answer is not a token") << "garbage" << "JsonDecodeError";
    }

    void getNewTokenFailures()
    {
        QFETCH(QString, failure);
        QFETCH(QString, errorType);
        TestEnvironment env;
        // The settings are passed to the world's constructor, so the wrong password and the dead
        // address are chosen before it, whereas the odd reply needs a running token server and is
        // queued after it.
        QHash<QString, QString> settings;
        if (failure == QLatin1String("refused")) {
            settings.insert("service_password", "wrong password");
        } else if (failure == QLatin1String("unreachable")) {
            // Nothing listens on this port, so the call fails in the connection and there is no
            // status code to look at.
            settings.insert("auth_base_url", QStringLiteral("http://127.0.0.1:%1").arg(BackendWorld::closedPort()));
        }
        BackendWorld world(settings);
        if (failure == QLatin1String("garbage")) {
            world.token.pushReply(FakeReply::json(200, R"({"token":"x"})"));
        }
        auto auth = di::get<ServiceAuth>();
        // A login held beforehand makes it visible if a failed request cleared or replaced it.
        auth->setAuthData(authData("old", "old-refresh"));

        const auto outcome = QCoro::waitFor(auth->getNewToken(false));
        QVERIFY(!outcome.isSuccess());
        QCOMPARE(outcome.error().typeName(), errorType);
        // No alert of its own, and the held token is untouched.
        QVERIFY(world.alerts->alerts.isEmpty());
        QVERIFY(world.flushbar->messages.isEmpty());
        QCOMPARE(auth->accessToken(), QStringLiteral("old"));
        if (failure == QLatin1String("refused")) {
            // Just the refused row has a RequestException with a response to read, hence the
            // condition around the cast.
            QCOMPARE(outcome.error().as<RequestException>()->response().statusCode, 401);
        }
    }

    void cancelledGetNewTokenCompletesAndKeepsNothing()
    {
        TestEnvironment env;
        BackendWorld world;
        auto auth = di::get<ServiceAuth>();
        // The server holds its answer back, so the request is still open when it is cancelled.
        world.token.setHolding(true);
        // The overlay is asked for because the cancelling below goes through it.
        auto task = auth->getNewToken(true);
        // Waits until the request has reached the server. Cancelling before that would test
        // another moment.
        QTRY_COMPARE(world.token.heldCount(), 1);
        QVERIFY(world.progress->cancelLast());
        // The answer is let go after the cancelling, so a late token has its chance to arrive and
        // must still not be kept.
        world.token.setHolding(false);
        world.token.release();
        const auto outcome = QCoro::waitFor(task);
        QVERIFY(!outcome.isSuccess());
        // Cancelling ends the task with an error. A caller that waits for it is not left hanging,
        // but has to expect this result.
        QCOMPARE(outcome.error().toString(), QStringLiteral("Was Skip"));
        QVERIFY(!auth->authData());
    }

    void payloadsAreStoredAndRestored()
    {
        TestEnvironment env;
        BackendWorld world;
        auto payloads = di::get<ServicePayloads>();
        payloads->setData(samplePayload(1));
        QVERIFY(env.log().contains(R"([ServicePayloads.setData] Вызван {"seconds_left":1,"payload":{"connection":{"terminal_id":"pos-1")"));
        const QString stored = *storage()->getStringNullable(QStringLiteral("ServicePayloads.keyPayload"));
        // The stored text is the plain JSON of the whole payload, so a change in toJson also
        // changes what later starts have to read.
        QCOMPARE(stored, QString::fromUtf8(JsonText::dumpUtf8(samplePayload(1).toJson())));

        // A restart reads it back.
        ServicePayloads restarted(storage());
        // A second object on the same store plays the restarted program. It knows nothing of the
        // first one, so what it holds comes from the storage.
        restarted.init();
        // Compares whole payloads, so a field that toJson or fromJson forgot would show up here if
        // the comparison covers it.
        QCOMPARE(restarted.payload(), samplePayload(1));

        // Setting no payload removes the key, which is why the next start finds nothing and holds
        // none.
        payloads->setData(std::nullopt);
        QVERIFY(env.log().contains("[ServicePayloads.setData] Вызван null"));
        QVERIFY(!storage()->getStringNullable(QStringLiteral("ServicePayloads.keyPayload")));
        ServicePayloads afterClear(storage());
        afterClear.init();
        QVERIFY(!afterClear.payload());
    }

    void brokenStoredPayloadReadsAsNone()
    {
        TestEnvironment env;
        BackendWorld world;
        // Written straight to the storage, since setData takes a payload and could not produce
        // this. The JSON is well formed, but seconds_left is a text.
        storage()->putString(QStringLiteral("ServicePayloads.keyPayload"), R"({"seconds_left":"soon"})");
        ServicePayloads payloads(storage());
        payloads.init();
        QVERIFY(!payloads.payload());
        QVERIFY(env.log().contains("Сохраненное значение отброшено key[ServicePayloads.keyPayload]"));
        // The stored text stays for whoever can read it.
        QVERIFY(storage()->getStringNullable(QStringLiteral("ServicePayloads.keyPayload")));
    }

    // Every stored key with a broken value: start-up goes on, the owning service holds nothing,
    // and one line names the key (an empty value is simply none). No line quotes the value.
    void corruptedStoredState_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // Tells whether exactly one line about the dropped value is expected. It is false for the
        // empty values, which count as nothing stored.
        QTest::addColumn<bool>("dropLine");
        // 1 << 20 is 1,048,576 characters, long enough that a log line quoting the value would
        // stand out.
        const QString huge = QString(1 << 20, QLatin1Char('x'));
        // More than a million arrays opened and none closed. A parser that calls itself for each
        // level without a limit could exhaust the stack here, so this row also guards against a
        // crash.
        const QString hugeJson = QStringLiteral("[") + QString(1 << 20, QLatin1Char('[')) ;
        const QStringList jsonKeys{QStringLiteral("ServiceAuth.keyStorageAuthData"), QStringLiteral("ServicePayloads.keyPayload")};
        for (const QString &key : jsonKeys) {
            // Starts with a control character, so it is not JSON. The word "secretvalue" is the
            // mark that the test looks for in the log line.
            QTest::addRow("%s garbage", qPrintable(key)) << key << QStringLiteral("\u0001garbage-secretvalue") << true;
            // Valid JSON, but an array where an object is needed, so it fails in the conversion
            // and not in the parser.
            QTest::addRow("%s wrong JSON type", qPrintable(key)) << key << QStringLiteral("[\"secretvalue\"]") << true;
            QTest::addRow("%s truncated", qPrintable(key)) << key << QStringLiteral("{\"access_token\":\"secretvalue") << true;
            QTest::addRow("%s empty", qPrintable(key)) << key << QString() << false;
            QTest::addRow("%s huge", qPrintable(key)) << key << huge << true;
            QTest::addRow("%s deeply nested", qPrintable(key)) << key << hugeJson << true;
        }
        const QString id = QStringLiteral("ServiceTerminals.keyTerminalId");
        QTest::newRow("terminal id garbage") << id << QStringLiteral("secretvalue") << true;
        QTest::newRow("terminal id JSON") << id << QStringLiteral("{\"id\":\"secretvalue\"}") << true;
        QTest::newRow("terminal id empty") << id << QString() << false;
        QTest::newRow("terminal id huge") << id << huge << true;
        const QString device = QStringLiteral("ServiceDevice.keyDeviceName");
        // Short garbage has no row here, since any ordinary text is a possible device name. What
        // is left is the empty and the oversized value.
        QTest::newRow("device name empty") << device << QString() << false;
        QTest::newRow("device name huge") << device << huge << true;
        // The switches of the debug tools read a value that is not a Boolean as off.
        for (const QString &key : {QStringLiteral("ServiceQuorelDebug.keyDebugEnabled"),
                                   QStringLiteral("ServiceQuorelDebug.keyUseDefaultConfig"),
                                   QStringLiteral("ServiceDebug.keyCachedLogsInFile"),
                                   QStringLiteral("ServiceDebug.keySlowRequests"),
                                   QStringLiteral("ToolsFigma.figmaEnabledKey")}) {
            QTest::addRow("%s garbage", qPrintable(key)) << key << QStringLiteral("secretvalue") << true;
            QTest::addRow("%s JSON", qPrintable(key)) << key << QStringLiteral("{\"on\":true}") << true;
            QTest::addRow("%s empty", qPrintable(key)) << key << QString() << false;
            QTest::addRow("%s huge", qPrintable(key)) << key << huge << true;
        }
        // A count of wrong PINs that cannot be read closes the PIN dialog for the longest wait.
        const QString pinFailures = QStringLiteral("SettingsPinAttempts.keyFailures");
        QTest::newRow("PIN failures garbage") << pinFailures << QStringLiteral("secretvalue") << true;
        // Reads as a number, but a count cannot be below zero, so it is handled like garbage.
        // Taking it as it is would allow extra attempts.
        QTest::newRow("PIN failures negative") << pinFailures << QStringLiteral("-3") << true;
        QTest::newRow("PIN failures empty") << pinFailures << QString() << false;
        QTest::newRow("PIN failures huge") << pinFailures << huge << true;
    }

    void corruptedStoredState()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(bool, dropLine);
        TestEnvironment env;
        BackendWorld world;
        storage()->putString(key, value);
        // Forgets the lines written while setting up, so the ones counted below come from reading
        // the value.
        env.log().clear();

        // Picks the reader by the key. A key without a branch of its own is read as a Boolean
        // switch, so a new key of another sort needs a branch here.
        if (key == QLatin1String("ServiceAuth.keyStorageAuthData")) {
            // Reading the login needs the store alone.
            ServiceAuth::Collaborators collaborators;
            collaborators.storage = storage();
            ServiceAuth auth(collaborators);
            auth.init();
            QVERIFY(!auth.authData());
        } else if (key == QLatin1String("ServicePayloads.keyPayload")) {
            ServicePayloads payloads(storage());
            payloads.init();
            QVERIFY(!payloads.payload());
        } else if (key == QLatin1String("ServiceTerminals.keyTerminalId")) {
            // Reading the id needs the store alone.
            ServiceTerminals::Collaborators collaborators;
            collaborators.storage = storage();
            ServiceTerminals terminals(collaborators);
            terminals.init();
            // The terminal needs an id in any case, so an unusable or empty one is replaced by a
            // valid UUID instead of being left out.
            QVERIFY(!QUuid::fromString(terminals.terminalId()).isNull());
            QVERIFY(terminals.terminalId() != value);
        } else if (key == QLatin1String("SettingsPinAttempts.keyFailures")) {
            SettingsPinAttempts attempts(storage());
            // Unlike the services above, this one is asked right after construction, without
            // init(). An unreadable count means a wait above zero, an empty one means none, so
            // damaging the entry does not open the dialog.
            QCOMPARE(attempts.remaining() > std::chrono::milliseconds::zero(), !value.isEmpty());
        } else if (key != QLatin1String("ServiceDevice.keyDeviceName")) {
            // Read as its owners read it, again and again: off, and said once.
            QVERIFY(!storage()->getBool(key));
            QVERIFY(!storage()->getBool(key, false));
        } else {
            // The source of the name gives nothing, so a name could come from the storage alone,
            // and the log line with null shows that none was taken.
            ServiceDevice device(storage(), []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
            device.init();
            QVERIFY(env.log().contains(QStringLiteral("[ServiceDevice.init] Вызван null")));
        }
        // The closing bracket is part of the search, so a key that merely begins with the same
        // text is not counted.
        const QStringList dropped = env.log().matching(QStringLiteral("Сохраненное значение отброшено key[") + key + QLatin1Char(']'));
        QCOMPARE(dropped.size(), dropLine ? 1 : 0);
        for (const QString &line : dropped) {
            // The first check finds the marked values, the second a piece of 200 or more
            // characters of the huge one, even if the line cut it short. The failure message is
            // cut to 300 characters, or it could print a megabyte.
            QVERIFY2(!line.contains(QStringLiteral("secretvalue")) && !line.contains(QString(200, QLatin1Char('x'))),
                     qPrintable(line.left(300)));
        }
    }

    void deviceNameFromStorage_data()
    {
        QTest::addColumn<QString>("stored"); // "-": none
        QTest::addColumn<QString>("logged");
        QTest::addColumn<QString>("name");
        QTest::newRow("stored name") << "Касса у входа" << "Вызван Касса у входа" << "Касса у входа";
        // Nothing stored is logged as null, but callers of getDeviceName() get an empty string.
        QTest::newRow("nothing stored") << "-" << "Вызван null" << "";
    }

    void deviceNameFromStorage()
    {
        QFETCH(QString, stored);
        QFETCH(QString, logged);
        QFETCH(QString, name);
        TestEnvironment env;
        BackendWorld world;
        if (stored != QLatin1String("-")) {
            storage()->putString(QStringLiteral("ServiceDevice.keyDeviceName"), stored);
        }
        // Resolved after the name is stored and started by hand, because init() is what reads it.
        auto device = di::get<ServiceDevice>();
        device->init();
        QVERIFY(env.log().contains("[ServiceDevice.init] " + logged));
        QCOMPARE(QCoro::waitFor(device->getDeviceName()), name);
        // Asked again, the same name: giving it out does not move it out of the service.
        QCOMPARE(QCoro::waitFor(device->getDeviceName()), name);
        // deviceName() is optional and stays without a value when no name is known, whereas
        // getDeviceName() answers with an empty string.
        QCOMPARE(device->deviceName().value_or(QString()), name);
    }

    void deviceNameIsFetchedOnceForConcurrentCallers()
    {
        TestEnvironment env;
        BackendWorld world;
        int fetches = 0;
        // The outer lambda is no coroutine: it counts at once and returns the task of the inner
        // one. The inner one captures nothing, because captures would be gone with the temporary
        // closure once it resumes after the delay.
        ServiceDevice device(storage(), [&fetches]() -> QCoro::Task<std::optional<QString>> {
            ++fetches;
            return [](int) -> QCoro::Task<std::optional<QString>> {
                co_await delay(1s);
                co_return QStringLiteral("POS-7");
            }(fetches);
        });
        device.init();
        auto first = device.getDeviceName();
        // Asked while the first fetch is still waiting for its delay, so the second caller has to
        // join that fetch and not start another.
        auto second = device.getDeviceName();
        QCOMPARE(fetches, 1);
        // delay() follows the test's clock, so moving it by the same second completes the fetch
        // without a real wait.
        env.clock().advance(1s);
        QCOMPARE(QCoro::waitFor(first), QStringLiteral("POS-7"));
        QCOMPARE(QCoro::waitFor(second), QStringLiteral("POS-7"));
        // Known from now on.
        QCOMPARE(QCoro::waitFor(device.getDeviceName()), QStringLiteral("POS-7"));
        // The answer is kept after the fetch ends; the third call did not go to the source again.
        QCOMPARE(fetches, 1);
    }

    void messageBarColours()
    {
        TestEnvironment env;
        BackendWorld world;
        auto flushbar = di::get<ToolsFlushbar>();
        flushbar->showError("Ошибка");
        flushbar->showMessage("Конфиг обновлен");
        QCOMPARE(world.flushbar->messages.size(), 2);
        // The two methods take just a text here, so colour, alignment and duration are what the
        // bar chooses itself: red for an error, green for a message, and seven seconds on screen
        // for the latter.
        QCOMPARE(world.flushbar->messages[0].color, QColor(0xE7, 0x4C, 0x3C));
        QCOMPARE(world.flushbar->messages[1].color, QColor(0x8F, 0xC0, 0x56));
        QCOMPARE(world.flushbar->messages[1].text, QStringLiteral("Конфиг обновлен"));
        QCOMPARE(world.flushbar->messages[1].textAlignment, Qt::Alignment(Qt::AlignCenter));
        QCOMPARE(world.flushbar->messages[1].duration, std::chrono::milliseconds(7000));
    }

    // Every backend call of a working day, with every secret it carries: none reaches a log
    // line, a report or an alert.
    void secretsNeverLeaveTheProgram()
    {
        TestEnvironment env;
        BackendWorld world;
        world.payloads.addPayload("123456", FakePayloadService::samplePayload());
        auto auth = di::get<ServiceAuth>();
        QVERIFY(QCoro::waitFor(auth->getNewToken(false)).isSuccess());

        ConnectData connect;
        connect.attributes = {Attribute{"Device.os", "windows"}};
        Request<ConnectResponse> connecting([connect] {
            return di::get<TerminalsRestClient>()->sendConnect("guest-screen-app", connect, "gs-terminal-1");
        });
        QVERIFY(!QCoro::waitFor(connecting.send()).isError);

        // An expired token renewed on the way.
        world.terminals.setAcceptedToken([&world] { return world.token.issued() >= 2 ? world.token.currentToken() : QString("x"); });
        // The server accepts just "x" until a second token has been issued. The first token is
        // refused, the renewal brings the second, and the repeated call passes, which puts
        // access-2 and refresh-2 into play.
        Request<TaskResponse> subscribing([] { return di::get<TerminalsRestClient>()->sendTask("plugin", TaskData(), "pos-1", true); });
        QVERIFY(!QCoro::waitFor(subscribing.send()).isError);

        // A failing token request and a failing backend request with default alerts.
        world.token.pushReply(FakeReply::json(400, R"({"error":"invalid_request"})"));
        QVERIFY(!QCoro::waitFor(auth->getNewToken(false)).isSuccess());
        world.terminals.pushReply(FakeReply::json(500, R"({"detail":"down"})"));
        Request<ConnectResponse> failing([connect] {
            return di::get<TerminalsRestClient>()->sendConnect("guest-screen-app", connect, "gs-terminal-1");
        });
        QVERIFY(QCoro::waitFor(failing.send()).isError);

        // Gathers the ways out of the program into one list: the log, the reported events with
        // both bodies and the request headers, the exceptions and the alerts. A new way out has to
        // be added here to be covered.
        QStringList everything{env.log().all()};
        for (const auto &event : world.reporter->events) {
            everything << event.exceptionText << event.request.body.value_or("") << event.response.body.value_or("");
            for (const auto &[name, value] : event.request.headers) {
                everything << value;
            }
        }
        for (const auto &exception : world.reporter->exceptions) {
            everything << exception.text;
        }
        for (const auto &alert : world.alerts->alerts) {
            everything << alert.title << alert.debugMessage;
        }
        // Joined with line breaks, so the end of one text and the start of the next cannot form a
        // secret by accident.
        const QString all = everything.join('\n');
        // The second entry is percent-encoded, as a form body would carry it; a search for the
        // plain spelling would miss it. The digits keep their quotes so that they do not match
        // part of a longer number.
        for (const QString &secret : {BackendWorld::kPassword, QString("S3rv%21ce"), QString("access-1"), QString("access-2"),
                                      QString("refresh-1"), QString("refresh-2"), QString("rabbit-secret-pw"), QString("\"9361\"")}) {
            QVERIFY2(!all.contains(secret), qPrintable(secret));
        }
        // The secrets were on the wire, masked in the log.
        QVERIFY(env.log().contains(R"("password":"***")"));
        // These checks keep the search honest: if the requests had not been logged at all, no
        // secret would be found either and the test would pass for the wrong reason.
        QVERIFY(env.log().contains(R"("settings_pin":"***")"));
        QVERIFY(env.log().contains("Authorization: ***"));
    }
};

GS_TEST_MAIN(TestBackendServices)
#include "test_backend_services.moc"
