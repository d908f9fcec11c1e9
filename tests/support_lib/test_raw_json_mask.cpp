// Secrets in message bodies that may not be valid JSON.

#include "support/json/json_serializable_model.h"
#include "support/json/raw_json_mask.h"
#include "test_main.h"

#include <QtTest>

// Each row pairs a raw text with the text that may be shown. Because the input may be cut short or
// not be JSON, everything outside a masked value must come back character for character.
class TestRawJsonMask : public QObject {
    Q_OBJECT

private slots:
    void masked_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("nothing secret") << "{\"method\":\"create_task\",\"data\":{\"id\":\"1\"}}" << "{\"method\":\"create_task\",\"data\":{\"id\":\"1\"}}";
        // Nesting does not matter, and the number beside the PIN stays readable.
        QTest::newRow("settings PIN at depth") << "{\"method\":\"update_config\",\"data\":{\"data\":{\"settings_pin\":\"2468\",\"session_timeout_minutes\":30}}}"
                                               << "{\"method\":\"update_config\",\"data\":{\"data\":{\"settings_pin\":\"***\",\"session_timeout_minutes\":30}}}";
        // A number is replaced by a quoted string, so valid JSON stays valid; the space before the
        // colon is kept.
        QTest::newRow("a number, spaces kept") << "{\"password\" : 12345, \"user\":\"u\"}" << "{\"password\" : \"***\", \"user\":\"u\"}";
        // With no closing quote the value runs to the end of the text. The mask brings its own
        // quotes, but the missing brace is not added.
        QTest::newRow("broken: unterminated value") << "{\"access_token\":\"eyJhbGci" << "{\"access_token\":\"***\"";
        // The escaped quote belongs to the value; stopping there would leave the rest of the
        // secret visible.
        QTest::newRow("escaped quotes in the value") << "{\"refresh_token\":\"a\\\"b\",\"x\":1}" << "{\"refresh_token\":\"***\",\"x\":1}";
        QTest::newRow("a key ending in _secret") << "{\"debug_config_secret\":\"s3\"}" << "{\"debug_config_secret\":\"***\"}";
        // Only a key triggers the mask, so the same word as a value is left alone.
        QTest::newRow("a value that names a secret key") << "{\"note\":\"password\"}" << "{\"note\":\"password\"}";
        QTest::newRow("not JSON at all") << "garbage" << "garbage";
        // The loyalty client: the first name stays (the screen shows it), what identifies the
        // guest goes.
        QTest::newRow("the client's personal data") << "{\"client\":{\"name\":\"Анна\",\"surname\":\"Смирнова\",\"phoneNumber\":\"+7 916 123-45-67\",\"cardNumber\":\"7700 1234 5678 9012\",\"imageUrl\":\"https://i/a.png\"}}"
                                                    << "{\"client\":{\"name\":\"Анна\",\"surname\":\"***\",\"phoneNumber\":\"***\",\"cardNumber\":\"***\",\"imageUrl\":\"https://i/a.png\"}}";
        QTest::newRow("a card number as a number") << "{\"cardNumber\":7700123456789012}" << "{\"cardNumber\":\"***\"}";
    }

    void masked()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(RawJsonMask::masked(text), shown);
    }

    // The quick check that skips the match must know every kind of secret key.
    void everySecretKeyIsMasked_data()
    {
        QTest::addColumn<QString>("key");
        // This list is written out by hand, so a key missing here is not checked.
        for (const char *key : {"password", "settings_pin", "access_token", "refresh_token", "click_house_password", "api_key",
                                "intercom_ios_api_key", "app_metrica_key", "debug_config_secret", "surname", "phoneNumber",
                                "cardNumber"}) {
            QTest::newRow(key) << QString::fromLatin1(key);
        }
    }

    void everySecretKeyIsMasked()
    {
        QFETCH(QString, key);
        // The key must be known to JsonMask and also be caught by the text matcher below, which
        // keeps the two in step.
        QVERIFY(JsonMask::isMaskedKey(key.toStdString()));
        QCOMPARE(RawJsonMask::masked(QStringLiteral("{\"%1\":\"s\"}").arg(key)), QStringLiteral("{\"%1\":\"***\"}").arg(key));
    }
};

GS_TEST_GUILESS_MAIN(TestRawJsonMask)
#include "test_raw_json_mask.moc"
