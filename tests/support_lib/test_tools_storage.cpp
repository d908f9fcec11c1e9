/*
 * Checks ToolsStorage over a settings file in the test's own data directory: which values come
 * back, what is logged, and where secrets are kept. The store has to be initialised before use;
 * init also settles whether a keychain is used and moves secrets found in the plain file into it.
 * Tests that need a keychain pass a MemorySecretStore and look into its map directly, and they
 * open the settings file with a separate QSettings to see what was really written there. Log
 * checks read the lines gathered by TestEnvironment.
 */
#include "support/storage/tools_storage.h"
#include "test_support.h"
#include "test_main.h"

#include <QCoro/QCoroTask>
#include <QtTest>

namespace {

// A keychain held in memory, for the paths that need one.
class MemorySecretStore : public SecretStore {
public:
    // The answer of probe(). A test without a keychain sets it to false before init, since the
    // choice is already made when init is done.
    bool available = true;
    // Public so that tests can see what reached the keychain without asking ToolsStorage.
    QHash<QString, QString> values;

    // None of these coroutines awaits anything, so each runs to its end within the call, and the
    // keys and values passed by reference are not used after it.
    QCoro::Task<bool> probe() override { co_return available; }
    QCoro::Task<std::optional<QString>> read(const QString &key) override
    {
        // Looked up first to tell a missing key from a stored empty text: the former gives no
        // value, the latter an empty string.
        if (values.contains(key)) {
            co_return values.value(key);
        }
        co_return std::nullopt;
    }
    // Replaces a value already held under the key, and reports success every time.
    QCoro::Task<bool> write(const QString &key, const QString &value) override
    {
        values.insert(key, value);
        co_return true;
    }
    // Succeeds for a key that is not there as well.
    QCoro::Task<bool> remove(const QString &key) override
    {
        values.remove(key);
        co_return true;
    }
};

// The two keys these tests use as secrets: their values are masked in the log and go to the
// keychain when there is one. Names such as ServiceDevice.keyDeviceName stand for plain values.
const QString kAuthKey = QStringLiteral("ServiceAuth.keyStorageAuthData");
const QString kDebugSecretKey = QStringLiteral("ServiceQuorelAdapter.keyDebugSecret");

} // namespace

class TestToolsStorage : public QObject {
    Q_OBJECT

private slots:
    void logLines_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::newRow("missing string shows null") << "getString" << "ServiceDevice.keyDeviceName"
                                                   << "ToolsStorage getString[ServiceDevice.keyDeviceName][null]";
        // A bool is logged as a putString of the word "true", so there is no putBool line to look
        // for.
        QTest::newRow("putBool logs with the string words") << "putBoolTrue" << "ServiceQuorelDebug.keyDebugEnabled"
                                                            << "ToolsStorage putString[ServiceQuorelDebug.keyDebugEnabled][true]";
        QTest::newRow("putString of the token is masked") << "putString" << kAuthKey
                                                          << "ToolsStorage putString[ServiceAuth.keyStorageAuthData][***]";
        QTest::newRow("putString of the debug secret is masked") << "putString" << kDebugSecretKey
                                                                 << "ToolsStorage putString[ServiceQuorelAdapter.keyDebugSecret][***]";
        QTest::newRow("putString of a plain value") << "putString" << "ServiceDevice.keyDeviceName"
                                                    << "ToolsStorage putString[ServiceDevice.keyDeviceName][secret-value]";
        QTest::newRow("remove") << "remove" << "ServicePayloads.keyPayload" << "ToolsStorage remove[ServicePayloads.keyPayload]";
    }

    void logLines()
    {
        QFETCH(QString, operation);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        TestEnvironment env;
        ToolsStorage storage(env.dataDir() + "/settings.ini");
        QCoro::waitFor(storage.init());
        if (operation == "getString") {
            // The caller gets an empty string for a missing key, while the log line tells it apart
            // as null.
            QCOMPARE(storage.getString(key), QString());
        } else if (operation == "putBoolTrue") {
            storage.putBool(key, true);
        } else if (operation == "putString") {
            // The same value is written in each putString row, so it shows up in the line of the
            // plain key and has to be masked for the other two.
            storage.putString(key, QStringLiteral("secret-value"));
        } else if (operation == "remove") {
            storage.remove(key);
        }
        // On failure the whole log is printed, which shows the line that was written instead.
        QVERIFY2(env.log().contains(expected), qPrintable(env.log().all()));
        // Finding the masked line is not enough for a secret: the value must not appear in another
        // line either.
        if (ToolsStorage::isSecretKey(key)) {
            QVERIFY(!env.log().all().contains("secret-value"));
        }
    }

    void valuesSurviveANewStoreOnTheSameFile()
    {
        TestEnvironment env;
        const QString file = env.dataDir() + "/settings.ini";
        {
            // The scope destroys the first store before the second one opens the file, so the
            // values have to reach the disk without an explicit sync().
            ToolsStorage storage(file);
            QCoro::waitFor(storage.init());
            storage.putString("ServiceTerminals.keyTerminalId", "9a0c");
            storage.putBool("ServiceDebug.keySlowRequests", true);
            // Quotes and braces in the value check that JSON comes back unchanged from the
            // settings file format.
            storage.putString(kAuthKey, "{\"access_token\":\"t\"}");
        }
        ToolsStorage reopened(file);
        QCoro::waitFor(reopened.init());
        QCOMPARE(reopened.getString("ServiceTerminals.keyTerminalId"), QStringLiteral("9a0c"));
        QCOMPARE(reopened.getBool("ServiceDebug.keySlowRequests"), true);
        QCOMPARE(reopened.getStringNullable(kAuthKey), std::optional<QString>("{\"access_token\":\"t\"}"));
    }

    void missingValuesReadAsNothingEmptyOrFalse()
    {
        TestEnvironment env;
        ToolsStorage storage(env.dataDir() + "/settings.ini");
        QCoro::waitFor(storage.init());
        QCOMPARE(storage.getStringNullable("nothing.here"), std::nullopt);
        QCOMPARE(storage.getString("nothing.here"), QString());
        QCOMPARE(storage.getBool("nothing.here"), false);
        // A text that is no boolean reads as false instead of raising an error.
        storage.putString("some.text", "not a boolean");
        QCOMPARE(storage.getBool("some.text"), false);
    }

    void getBoolWithoutLogsLogsNothing()
    {
        TestEnvironment env;
        ToolsStorage storage(env.dataDir() + "/settings.ini");
        QCoro::waitFor(storage.init());
        // Drops what was logged up to here, so that the check below sees the lines of getBool
        // alone.
        env.log().clear();
        // The second argument set to false is what keeps this read out of the log.
        storage.getBool("ServiceDebug.keyCachedLogsInFile", false);
        QVERIFY(env.log().lines().isEmpty());
    }

    void removeDropsTheValue()
    {
        TestEnvironment env;
        ToolsStorage storage(env.dataDir() + "/settings.ini");
        QCoro::waitFor(storage.init());
        storage.putString("ServicePayloads.keyPayload", "{}");
        storage.remove("ServicePayloads.keyPayload");
        // The nullable read is used because getString would give an empty string for a missing key
        // and for an empty text alike.
        QCOMPARE(storage.getStringNullable("ServicePayloads.keyPayload"), std::nullopt);
    }

    void useBeforeInitIsAProgrammingError()
    {
        TestEnvironment env;
        ToolsStorage storage(env.dataDir() + "/settings.ini");
        // Reading without init throws instead of returning an empty value, which would look like a
        // missing key.
        QVERIFY_THROWS_EXCEPTION(std::logic_error, storage.getString("a.b"));
    }

    void secretsGoToTheKeychainWhenOneAnswers()
    {
        TestEnvironment env;
        const QString file = env.dataDir() + "/settings.ini";
        auto keychain = std::make_shared<MemorySecretStore>();
        ToolsStorage storage(file, keychain);
        QCoro::waitFor(storage.init());
        QVERIFY(storage.usesKeychain());
        storage.putString(kAuthKey, "token-json");
        storage.putString("ServiceDevice.keyDeviceName", "POS-1");
        // Polled, because putString returns nothing to wait for and the keychain write may end
        // after it.
        QTRY_COMPARE(keychain->values.value(kAuthKey), QStringLiteral("token-json"));
        // Writes pending changes to the file before a second QSettings reads it.
        storage.sync();
        QSettings plain(file, QSettings::IniFormat);
        QVERIFY(!plain.contains(kAuthKey));
        QCOMPARE(plain.value("ServiceDevice.keyDeviceName").toString(), QStringLiteral("POS-1"));
        storage.remove(kAuthKey);
        QTRY_VERIFY(!keychain->values.contains(kAuthKey));
        QCOMPARE(storage.getStringNullable(kAuthKey), std::nullopt);
    }

    void plainSecretOfAnEarlierVersionMovesToTheKeychain()
    {
        TestEnvironment env;
        const QString file = env.dataDir() + "/settings.ini";
        {
            // The scope makes QSettings write the file when it is destroyed, before the store
            // opens it.
            QSettings plain(file, QSettings::IniFormat);
            plain.setValue(kDebugSecretKey, "old-secret");
        }
        auto keychain = std::make_shared<MemorySecretStore>();
        ToolsStorage storage(file, keychain);
        QCoro::waitFor(storage.init());
        QCOMPARE(storage.getString(kDebugSecretKey), QStringLiteral("old-secret"));
        // Compared at once and not polled: the move has to be complete when init is.
        QCOMPARE(keychain->values.value(kDebugSecretKey), QStringLiteral("old-secret"));
        storage.sync();
        QSettings plain(file, QSettings::IniFormat);
        QVERIFY(!plain.contains(kDebugSecretKey));
    }

    void withoutAKeychainSecretsStayInThePlainStore()
    {
        TestEnvironment env;
        const QString file = env.dataDir() + "/settings.ini";
        auto keychain = std::make_shared<MemorySecretStore>();
        keychain->available = false;
        ToolsStorage storage(file, keychain);
        QCoro::waitFor(storage.init());
        QVERIFY(!storage.usesKeychain());
        storage.putString(kAuthKey, "token-json");
        QCOMPARE(storage.getString(kAuthKey), QStringLiteral("token-json"));
        // The keychain object was handed over, yet nothing may be written to it once it has
        // answered that it is not available.
        QVERIFY(keychain->values.isEmpty());
        // Masking in the log does not depend on where the secret is kept.
        QVERIFY(!env.log().all().contains("token-json"));
    }

    void secondInitDoesNothing()
    {
        TestEnvironment env;
        ToolsStorage storage(env.dataDir() + "/settings.ini");
        QCoro::waitFor(storage.init());
        storage.putString("a.b", "1");
        // A repeated init must neither fail nor lose what was written since the first one.
        QCoro::waitFor(storage.init());
        QCOMPARE(storage.getString("a.b"), QStringLiteral("1"));
    }
};

GS_TEST_GUILESS_MAIN(TestToolsStorage)
#include "test_tools_storage.moc"
