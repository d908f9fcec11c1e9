// Secrets in message bodies that may not be valid JSON.

#include "support/json/raw_json_mask.h"

#include <QtTest>

class TestRawJsonMask : public QObject {
    Q_OBJECT

private slots:
    void masked_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nothing secret") << R"({"method":"create_task","data":{"id":"1"}})" << R"({"method":"create_task","data":{"id":"1"}})";
        QTest::newRow("settings PIN at depth") << R"({"method":"update_config","data":{"data":{"settings_pin":"2468","session_timeout_minutes":30}}})"
                                               << R"({"method":"update_config","data":{"data":{"settings_pin":"***","session_timeout_minutes":30}}})";
        QTest::newRow("a number, spaces kept") << R"({"password" : 12345, "user":"u"})" << R"({"password" : "***", "user":"u"})";
        QTest::newRow("broken: unterminated value") << R"({"access_token":"eyJhbGci)" << R"({"access_token":"***")";
        QTest::newRow("escaped quotes in the value") << R"({"refresh_token":"a\"b","x":1})" << R"({"refresh_token":"***","x":1})";
        QTest::newRow("a key ending in _secret") << R"({"debug_config_secret":"s3"})" << R"({"debug_config_secret":"***"})";
        QTest::newRow("a value that names a secret key") << R"({"note":"password"})" << R"({"note":"password"})";
        QTest::newRow("not JSON at all") << "garbage" << "garbage";
    }

    void masked()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(RawJsonMask::masked(text), shown);
    }
};

QTEST_GUILESS_MAIN(TestRawJsonMask)
#include "test_raw_json_mask.moc"
