/*
 * Tests reading and writing JSON text and the converters built on it: typed readers, decimals,
 * masking, colours, numbers and timestamps. Table tests come in pairs: the _data function fills
 * the rows, and the function of the same name runs once for each. Input mostly passes through
 * JsonText::parse(), and many results are compared as text, which also checks key order and the
 * spelling of numbers. Bad JSON or a wrong type shows up as JsonDecodeError, whereas asColor()
 * throws std::invalid_argument and IsoTimestamp::parse() returns an empty optional.
 */
#include "support/json/decimal_converter.h"
#include "support/json/json.h"
#include "support/json/json_serializable_model.h"
#include "support/time/iso_timestamp.h"
#include "support/tools/tools_mapper.h"
#include "test_main.h"

#include <QtTest>

namespace {

// A model that returns the JSON it was given, so the comparison, hash and text methods it inherits
// can be tried with any content.
struct Named : JsonSerializableModel {
    // Inside the parentheses json is the parameter; the name being initialised is the member.
    explicit Named(Json json) : json(std::move(json)) {}
    Json json;
    Json toJson() const override { return json; }
    QString className() const override { return QStringLiteral("Named"); }
};

// Differs from Named in its class name alone, so a comparison between the two shows whether the
// class counts.
struct Other : Named {
    using Named::Named;
    QString className() const override { return QStringLiteral("Other"); }
};

} // namespace

class TestJson : public QObject {
    Q_OBJECT

private slots:
    void decimalConverterReads_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("decimal");
        QTest::newRow("integer") << QByteArray("10") << "10";
        // Trailing zeros are dropped, so an amount sent as "10.00" and one sent as 10 give the
        // same text.
        QTest::newRow("string with zeros") << QByteArray("\"10.00\"") << "10";
        QTest::newRow("fraction number") << QByteArray("12.5") << "12.5";
        // A double cannot hold 0.1 exactly; the decimal must still be 0.1 and not the long
        // expansion of the nearest double.
        QTest::newRow("tenth stays a tenth") << QByteArray("0.1") << "0.1";
        QTest::newRow("null is zero") << QByteArray("null") << "0";
        QTest::newRow("the largest amount") << QByteArray("999999999999999") << "999999999999999";
        QTest::newRow("negative integer") << QByteArray("-42") << "-42";
    }

    void decimalConverterReads()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, decimal);
        QCOMPARE(DecimalConverter::fromJson(JsonText::parse(json)).toString(), decimal);
    }

    void decimalConverterRejects_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("text") << QByteArray("\"ten\"");
        // A Boolean is refused rather than read as 1 or 0.
        QTest::newRow("Boolean") << QByteArray("true");
        QTest::newRow("object") << QByteArray("{}");
        // Amounts beyond what money needs would spell out as a million digits.
        QTest::newRow("huge exponent text") << QByteArray("\"1e999999\"");
        QTest::newRow("huge exponent number") << QByteArray("1e300");
        QTest::newRow("tiny exponent text") << QByteArray("\"1e-999999\"");
        // This is above 18446744073709551615, the largest unsigned 64-bit integer, so no 64-bit
        // integer can carry it.
        QTest::newRow("an integer of 21 digits") << QByteArray("100000000000000000000");
    }

    void decimalConverterRejects()
    {
        QFETCH(QByteArray, json);
        // The rows are well-formed JSON, so the error has to come from the converter and not from
        // the parse in the same expression.
        QVERIFY_THROWS_EXCEPTION(JsonDecodeError, DecimalConverter::fromJson(JsonText::parse(json)));
    }

    void decimalConverterWritesAString()
    {
        // Amounts are written as JSON strings, which keeps a reader from passing them through a
        // double.
        QCOMPARE(JsonText::dump(DecimalConverter::toJson(Decimal::parse(u"12.50"))), QStringLiteral("\"12.5\""));
    }

    void strictReadersNameThePath()
    {
        const Json doc = JsonText::parse(QByteArray(R"({"a":{"list":[{"x":1},{"x":"bad"}]}})"));
        try {
            // The innermost lambda sees only its own item, so the full path has to be put together
            // across the nested readers: a, then list[1] for the second element, then x.
            JsonRead::requiredModel(doc, "a", [](const Json &a) {
                return JsonRead::modelList(a, "list", [](const Json &item) { return JsonRead::intOr(item, "x"); });
            });
            QFAIL("no error");
        } catch (const JsonDecodeError &error) {
            QCOMPARE(QString::fromStdString(error.path()), QStringLiteral("a.list[1].x"));
        }
    }

    void readers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("reader");
        QTest::addColumn<bool>("fails");
        QTest::newRow("missing required string") << QByteArray("{}") << "requiredString" << true;
        QTest::newRow("null required string") << QByteArray(R"({"k":null})") << "requiredString" << true;
        // The default covers null, not a value of the wrong type: 1 fails here, while null in the
        // next row gives "dflt".
        QTest::newRow("number for a string") << QByteArray(R"({"k":1})") << "stringOr" << true;
        QTest::newRow("null string takes the default") << QByteArray(R"({"k":null})") << "stringOr" << false;
        QTest::newRow("string for a Boolean") << QByteArray(R"({"k":"true"})") << "boolOr" << true;
        QTest::newRow("string for an integer") << QByteArray(R"({"k":"1"})") << "intOr" << true;
        // One wrong element fails the whole list; it is not skipped.
        QTest::newRow("element not a string") << QByteArray(R"({"k":["a",1]})") << "stringList" << true;
        QTest::newRow("object for a list") << QByteArray(R"({"k":{}})") << "stringList" << true;
    }

    void readers()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, reader);
        QFETCH(bool, fails);
        const Json doc = JsonText::parse(json);
        bool failed = false;
        try {
            // The reader column selects the call, so a new name in the table needs its own branch
            // here. Without one nothing is read and failed stays false.
            if (reader == "requiredString") {
                JsonRead::requiredString(doc, "k");
            } else if (reader == "stringOr") {
                QCOMPARE(JsonRead::stringOr(doc, "k", "dflt"), QStringLiteral("dflt"));
            } else if (reader == "boolOr") {
                JsonRead::boolOr(doc, "k");
            } else if (reader == "intOr") {
                JsonRead::intOr(doc, "k");
            } else if (reader == "stringList") {
                JsonRead::stringList(doc, "k");
            }
        } catch (const JsonDecodeError &) {
            failed = true;
        }
        QCOMPARE(failed, fails);
    }

    void integersTruncateTowardsZero_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("value");
        QTest::newRow("positive fraction") << QByteArray(R"({"k":2.9})") << qint64(2);
        // Truncation gives -2, where rounding down would give -3.
        QTest::newRow("negative fraction") << QByteArray(R"({"k":-2.9})") << qint64(-2);
        QTest::newRow("one point zero") << QByteArray(R"({"k":1.0})") << qint64(1);
    }

    void integersTruncateTowardsZero()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, value);
        QCOMPARE(JsonRead::requiredInt(JsonText::parse(json), "k"), value);
    }

    // Every text that is not JSON is a decode error, and its message never quotes the text: a
    // truncated stored login would otherwise put part of its token into the log.
    void notJsonIsADecodeError_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        // Positions count from 1. The n at byte 2 could still begin null; the o at byte 3 cannot
        // follow it.
        QTest::newRow("garbage") << QByteArray("{not json") << "not JSON: syntax error at byte 3";
        // The text is 48 bytes long, so its missing end is reported at byte 49. By the same rule
        // empty text fails at byte 1.
        QTest::newRow("truncated token") << QByteArray("{\"access_token\":\"eyQaoUjfSbNXDvK3KjS7.secretpart")
                                         << "not JSON: syntax error at byte 49";
        // The syntax is correct, but 1e400 exceeds the range of a double, about 1.8e308, so the
        // message names the range and no position.
        QTest::newRow("number beyond double") << QByteArray("{\"sum\":1e400}") << "not JSON: a number out of range";
        QTest::newRow("empty") << QByteArray() << "not JSON: syntax error at byte 1";
    }

    void notJsonIsADecodeError()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        try {
            JsonText::parse(text);
            QFAIL("parsed");
        } catch (const JsonDecodeError &error) {
            QCOMPARE(QString::fromStdString(error.what()), message);
            // Only the truncated token contains this word; for that row the check proves that the
            // message leaves the input out.
            QVERIFY(!QString::fromStdString(error.what()).contains(QStringLiteral("secret")));
        }
    }

    // What is read is the document as written: key order, nesting, every kind of value; a key
    // given twice keeps its first place and its last value.
    void readsTheDocumentAsWritten_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("keys in their order after a large member")
            << QByteArray(R"({"lines":[{"b":1,"a":[2,3]},{"z":{}}],"id":"x","n":-4,"ok":true,"none":null,"f":0.5})")
            << QByteArray(R"({"lines":[{"b":1,"a":[2,3]},{"z":{}}],"id":"x","n":-4,"ok":true,"none":null,"f":0.5})");
        QTest::newRow("a repeated key") << QByteArray(R"({"a":1,"b":{"c":2},"a":{"d":3}})") << QByteArray(R"({"a":{"d":3},"b":{"c":2}})");
        QTest::newRow("nested arrays") << QByteArray(R"([[],[[1]],[{"k":[]}]])") << QByteArray(R"([[],[[1]],[{"k":[]}]])");
        // A document may be a single value without an object or array around it; the blanks
        // outside it are not kept.
        QTest::newRow("a bare value") << QByteArray(R"( "Заказ" )") << QByteArray(R"("Заказ")");
        // The largest unsigned 64-bit value, which neither a signed 64-bit integer nor a double
        // could hold exactly.
        QTest::newRow("large unsigned") << QByteArray("18446744073709551615") << QByteArray("18446744073709551615");
    }

    void readsTheDocumentAsWritten()
    {
        QFETCH(QByteArray, text);
        // QTEST compares the result with the "written" column of the current row.
        QTEST(JsonText::dumpUtf8(JsonText::parse(text)), "written");
    }

    void modelsCompareByJsonTextAcrossClasses()
    {
        const Named a(Json{{"x", 1}});
        const Other b(Json{{"x", 1}});
        const Named c(Json{{"x", 2}});
        QVERIFY(a == b);
        QVERIFY(!(a == c));
        // Models that compare equal must hash alike, or a QHash or QSet would keep both.
        QCOMPARE(qHash(a), qHash(b));
        // The class name does appear in the text form, although equality ignores it.
        QCOMPARE(a.toString(), QStringLiteral("Named: {\"x\":1}"));
    }

    void secretsAreMaskedAtAnyDepth()
    {
        const Json record = JsonText::parse(QByteArray(
            R"({"id":"1","rabbit_mq_config":{"user":"u","password":"p4ss"},"config":{"data":{"settings_pin":"1234"}},)"
            R"("list":[{"access_token":"a","refresh_token":"r"}],"password":null})"));
        const QString masked = JsonMask::maskedText(record);
        // The key decides what is hidden, at every level and inside lists, and the value gives way
        // to "***" whatever its length. The null password stays null, so the text still shows that
        // none was set.
        QCOMPARE(masked, QStringLiteral(R"({"id":"1","rabbit_mq_config":{"user":"u","password":"***"},)"
                                        R"("config":{"data":{"settings_pin":"***"}},"list":[{"access_token":"***","refresh_token":"***"}],"password":null})"));
        const Named model(record);
        // toString() is the masked form, fit for a log line. toJsonString() carries the real
        // values and must not be used for one.
        QVERIFY(!model.toString().contains("p4ss"));
        QVERIFY(model.toJsonString().contains("p4ss"));
    }

    void personalDataIsMaskedAtAnyDepth()
    {
        const Json context = JsonText::parse(QByteArray(
            R"({"order":{"client":{"name":"Анна","surname":"Смирнова","phoneNumber":"+79161234567","cardNumber":"7700","imageUrl":"u"}}})"));
        // The first name and the image address stay readable; surname, phone and card number are
        // masked.
        QCOMPARE(JsonMask::maskedText(context),
                 QStringLiteral(R"({"order":{"client":{"name":"Анна","surname":"***","phoneNumber":"***","cardNumber":"***","imageUrl":"u"}}})"));
    }

    void nonAsciiIsKeptAsText()
    {
        const Json value = Json{{"name", "Борщ"}};
        QCOMPARE(JsonText::dump(value), QStringLiteral("{\"name\":\"Борщ\"}"));
    }

    void asDoubleNullable_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("present");
        QTest::addColumn<double>("value");
        QTest::newRow("integer") << QByteArray("3") << true << 3.0;
        QTest::newRow("real") << QByteArray("2.25") << true << 2.25;
        QTest::newRow("null") << QByteArray("null") << false << 0.0;
        // Blanks inside the text are ignored, so a number with grouped thousands can be read.
        QTest::newRow("text with a blank") << QByteArray("\"1 234.5\"") << true << 1234.5;
        // Text that is no number gives an empty result, neither zero nor an exception.
        QTest::newRow("text without digits") << QByteArray("\"abc\"") << false << 0.0;
        QTest::newRow("Boolean") << QByteArray("true") << false << 0.0;
    }

    void asDoubleNullable()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, present);
        QFETCH(double, value);
        const auto result = ToolsMapper::asDoubleNullable(JsonText::parse(json));
        QCOMPARE(result.has_value(), present);
        // In rows without a result the value column is only a filler, and there is nothing to
        // dereference.
        if (present) {
            QCOMPARE(*result, value);
        }
    }

    void asColor_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("six digits with hash") << "#FF0000" << QColor(255, 0, 0, 255);
        QTest::newRow("six digits") << "00ff00" << QColor(0, 255, 0, 255);
        // With eight digits the alpha comes first: 80 is 128 in decimal, followed by FF, 00, 00
        // for red, green and blue.
        QTest::newRow("eight digits keep alpha") << "80FF0000" << QColor(255, 0, 0, 128);
        QTest::newRow("eight digits with hash") << "#400000FF" << QColor(0, 0, 255, 64);
    }

    void asColor()
    {
        QFETCH(QString, text);
        QFETCH(QColor, colour);
        // rgba() compares the 8-bit channels; comparing QColor objects would also take in how the
        // colour is specified.
        QCOMPARE(ToolsMapper::asColor(text).rgba(), colour.rgba());
    }

    void asColorRejectsNonHex()
    {
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ToolsMapper::asColor(QStringLiteral("#GG0000")));
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, ToolsMapper::asColor(QStringLiteral("")));
    }

    void timestamps_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("written");
        QTest::newRow("UTC with microseconds") << "2025-03-14T09:26:53.589793Z" << true << "2025-03-14T09:26:53.589793Z";
        QTest::newRow("UTC milliseconds") << "2025-03-14T09:26:53.589Z" << true << "2025-03-14T09:26:53.589Z";
        // 12:26:53 at three hours ahead of UTC is 09:26:53 UTC. A whole second is written with
        // three zeros, and six digits appear only where microseconds need them.
        QTest::newRow("offset becomes UTC") << "2025-03-14T12:26:53+03:00" << true << "2025-03-14T09:26:53.000Z";
        QTest::newRow("offset without colon") << "2025-03-14T12:26:53.5+0300" << true << "2025-03-14T09:26:53.500Z";
        // Digits past the sixth are cut, not rounded: rounding would give .123457.
        QTest::newRow("nanoseconds cut to micro") << "2025-03-14T09:26:53.123456789Z" << true << "2025-03-14T09:26:53.123456Z";
        // A time without a zone is written back without Z, so it stays marked as local.
        QTest::newRow("no zone is local") << "2025-03-14T09:26:53" << true << "2025-03-14T09:26:53.000";
        QTest::newRow("not a date") << "yesterday" << false << "";
        QTest::newRow("month 13") << "2025-13-01T00:00:00Z" << false << "";
        QTest::newRow("date only") << "2025-03-14" << false << "";
        QTest::newRow("five-digit year") << "12025-03-14T09:26:53Z" << true << "12025-03-14T09:26:53.000Z";
        // Some 998,000 years after 1970 make about 3.1e19 microseconds, more than the 9.2e18 a
        // signed 64-bit integer holds. The next row passes the limit on the negative side.
        QTest::newRow("six-digit year overflows microseconds") << "999999-12-31T23:59:59Z" << false << "";
        QTest::newRow("negative six-digit year") << "-999999-01-01T00:00:00Z" << false << "";
    }

    void timestamps()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QFETCH(QString, written);
        const auto stamp = IsoTimestamp::parse(text);
        QCOMPARE(stamp.has_value(), valid);
        if (valid) {
            QCOMPARE(stamp->toString(), written);
            // Writing and reading back must give the same stamp, for local times and five-digit
            // years as well.
            QCOMPARE(IsoTimestamp::parse(stamp->toString()), stamp);
        }
    }
};

GS_TEST_GUILESS_MAIN(TestJson)
#include "test_json.moc"
