/*
 * Checks that JSON text reads alike through a JsonDocument's nodes and through a Json tree, and
 * that JsonWriter produces the same bytes as dumping an equal tree. Qt Test calls a slot once for
 * each row that its "_data" twin adds, or once if it has none. A row for the readers goes through
 * readWith, which turns a value or a decode error into one text, so a single expected column
 * covers both outcomes and both routes. Writer tests pass their calls to written and compare the
 * bytes it returns. Nothing is kept in members, so a row depends only on its own columns.
 */
#include "support/json/decimal_converter.h"
#include "support/json/json.h"
#include "support/json/json_node.h"
#include "support/json/json_writer.h"
#include "test_main.h"

#include <QtTest>

#include <cmath>
#include <limits>
#include <type_traits>

namespace {

// What a reader gives for `doc`: its value as text, or "error: " and the error's message.
template <class Value>
QString readWith(const Value &doc, const QString &reader)
{
    // Generic because the element is a JsonNode on one route and a Json on the other. An element
    // without "x" reads as 0, which is why the "records" row ends in 0.
    const auto itemX = [](const auto &item) { return JsonRead::intOr(item, "x"); };
    // Only a decode error from a reader is turned into text. Parsing happens in the caller, before
    // this try, so a parse error is not caught here.
    try {
        if (reader == QLatin1String("requiredString")) {
            return JsonRead::requiredString(doc, "k");
        }
        if (reader == QLatin1String("stringOr")) {
            // The default is a visible word, so taking it cannot be confused with reading an empty
            // string.
            return JsonRead::stringOr(doc, "k", QStringLiteral("default"));
        }
        if (reader == QLatin1String("nullableString")) {
            return JsonRead::nullableString(doc, "k").value_or(QStringLiteral("<none>"));
        }
        if (reader == QLatin1String("intOr")) {
            // No row expects -1 from this reader, so a fallback taken by mistake shows as a
            // mismatch.
            return QString::number(JsonRead::intOr(doc, "k", -1));
        }
        if (reader == QLatin1String("requiredInt")) {
            return QString::number(JsonRead::requiredInt(doc, "k"));
        }
        if (reader == QLatin1String("nullableInt")) {
            const auto value = JsonRead::nullableInt(doc, "k");
            return value ? QString::number(*value) : QStringLiteral("<none>");
        }
        if (reader == QLatin1String("requiredArray")) {
            const auto list = JsonRead::requiredArray(doc, "k");
            // The two list types count their elements through different calls. With a plain if
            // both branches would have to compile for both types; if constexpr in a template drops
            // the one that does not fit.
            if constexpr (std::is_same_v<Value, JsonNode>) {
                return QString::number(qsizetype(list.elements().size()));
            } else {
                return QString::number(qsizetype(list.size()));
            }
        }
        if (reader == QLatin1String("nullableObject")) {
            const auto value = JsonRead::nullableObject(doc, "k");
            return value ? QString::number(JsonRead::intOr(*value, "x")) : QStringLiteral("<none>");
        }
        if (reader == QLatin1String("doubleOr")) {
            // Seventeen significant digits tell any two different doubles apart, so a small loss
            // of precision is not rounded away. The 'g' format drops trailing zeros, so 120.5
            // stays "120.5" and 7 stays "7".
            return QString::number(JsonRead::doubleOr(doc, "k", -1), 'g', 17);
        }
        if (reader == QLatin1String("boolOr")) {
            return JsonRead::boolOr(doc, "k") ? QStringLiteral("true") : QStringLiteral("false");
        }
        if (reader == QLatin1String("nullableBool")) {
            const auto value = JsonRead::nullableBool(doc, "k");
            return value ? (*value ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("<none>");
        }
        if (reader == QLatin1String("decimalOr")) {
            return JsonRead::decimalOr(doc, "k").toString();
        }
        if (reader == QLatin1String("stringList")) {
            // No string in the rows contains "|", so the joined text shows exactly where the
            // elements divide.
            return JsonRead::stringList(doc, "k").join(QLatin1Char('|'));
        }
        if (reader == QLatin1String("modelList")) {
            QStringList values;
            // The reader calls itemX on the elements. When itemX throws, the error that arrives
            // here must already carry the list's key and the index, as in "k[1].x".
            for (qint64 x : JsonRead::modelList(doc, "k", itemX)) {
                values.append(QString::number(x));
            }
            return values.join(QLatin1Char('|'));
        }
        if (reader == QLatin1String("nullableModel")) {
            const auto value = JsonRead::nullableModel(doc, "k", itemX);
            return value ? QString::number(*value) : QStringLiteral("<none>");
        }
        if (reader == QLatin1String("requiredModel")) {
            return QString::number(JsonRead::requiredModel(doc, "k", itemX));
        }
    } catch (const JsonDecodeError &error) {
        // The prefix keeps a failure apart from a value that happens to have the same words.
        return QStringLiteral("error: ") + QString::fromStdString(error.what());
    }
    // No row expects this text, so a misspelt reader name fails the row instead of passing
    // unnoticed.
    return QStringLiteral("<unknown reader>");
}

// Runs the calls on a fresh writer and takes its text after the last one, so nothing carries over
// between two calls of this helper.
QByteArray written(const std::function<void(JsonWriter &)> &write)
{
    JsonWriter out;
    write(out);
    return out.take();
}

} // namespace

// Qt Test runs the private slots as tests, so helpers belong in the namespace above. A data slot
// must be named exactly as its test plus "_data", or the test runs without rows.
class TestJsonNode : public QObject {
    Q_OBJECT

private slots:
    // The node readers read large messages; the tree readers everything else. Both must read
    // the same text alike: the same value, or the same error with the same path.
    void readersAgreeWithTheTreeReaders_data()
    {
        // The column names and types must match the QFETCH calls in the test, and each row must
        // stream its values in this order. A plain literal streamed into a row becomes a QString
        // read as UTF-8, so Cyrillic text needs no wrapper.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a string") << QByteArray(R"({"k":"Плов"})") << "requiredString" << "Плов";
        QTest::newRow("missing required string") << QByteArray("{}") << "requiredString"
                                                 << "error: k: required value is missing";
        // Null counts as missing: the required readers give the same message for both, the others
        // give their default or no value.
        QTest::newRow("null required string") << QByteArray(R"({"k":null})") << "requiredString"
                                              << "error: k: required value is missing";
        QTest::newRow("number for a string") << QByteArray(R"({"k":1})") << "stringOr"
                                             << "error: k: expected string, got number";
        QTest::newRow("null takes the default") << QByteArray(R"({"k":null})") << "stringOr" << "default";
        QTest::newRow("missing nullable") << QByteArray("{}") << "nullableString" << "<none>";
        // A lookup that stopped at the first match would give "first" and differ from the tree,
        // where the later value replaces the earlier one.
        QTest::newRow("a key given twice reads its last value")
            << QByteArray(R"({"k":"first","other":1,"k":"last"})") << "stringOr" << "last";
        // The last value decides even when it is null: the reader takes its default and does not
        // go back to "first".
        QTest::newRow("a key given twice, last null") << QByteArray(R"({"k":"first","k":null})") << "stringOr"
                                                      << "default";
        QTest::newRow("escapes") << QByteArray("{\"k\":\"a\\\"b\\\\c\\n\\u0001\\u00e9\\ud83d\\ude00\"}") << "stringOr"
                                 << QStringLiteral("a\"b\\c\n\x01é😀");
        QTest::newRow("integer") << QByteArray(R"({"k":-42})") << "intOr" << "-42";
        // Truncation goes towards zero: -2.9 gives -2, where rounding down would give -3.
        QTest::newRow("fraction truncates") << QByteArray(R"({"k":-2.9})") << "intOr" << "-2";
        // The input is 2^64 - 1, above the signed maximum of 2^63 - 1. A plain cast would wrap it
        // to -1, so the reader has to compare before it converts.
        QTest::newRow("beyond 64 bits clamps") << QByteArray(R"({"k":18446744073709551615})") << "intOr"
                                               << "9223372036854775807";
        // Converting a double outside the integer's range is undefined in C++, so the limit must
        // be applied while the value is still a double.
        QTest::newRow("huge real clamps") << QByteArray(R"({"k":-1e300})") << "intOr" << "-9223372036854775808";
        QTest::newRow("string for an integer") << QByteArray(R"({"k":"1"})") << "intOr"
                                               << "error: k: expected number, got string";
        QTest::newRow("required integer") << QByteArray(R"({"k":2.9})") << "requiredInt" << "2";
        QTest::newRow("required integer null") << QByteArray(R"({"k":null})") << "requiredInt"
                                               << "error: k: required value is missing";
        QTest::newRow("required integer of a list") << QByteArray(R"({"k":[]})") << "requiredInt"
                                                    << "error: k: expected number, got list";
        QTest::newRow("nullable integer") << QByteArray(R"({"k":-7})") << "nullableInt" << "-7";
        QTest::newRow("nullable integer missing") << QByteArray("{}") << "nullableInt" << "<none>";
        // 1e19 is parsed as a real and lies just above the signed maximum of about 9.22e18, so
        // this takes the real path to the clamp through the nullable reader.
        QTest::newRow("nullable integer beyond 64 bits clamps") << QByteArray(R"({"k":1e19})") << "nullableInt"
                                                               << "9223372036854775807";
        QTest::newRow("real") << QByteArray(R"({"k":120.5})") << "doubleOr" << "120.5";
        QTest::newRow("integer as real") << QByteArray(R"({"k":7})") << "doubleOr" << "7";
        QTest::newRow("Boolean for a real") << QByteArray(R"({"k":true})") << "doubleOr"
                                            << "error: k: expected number, got Boolean";
        QTest::newRow("Boolean") << QByteArray(R"({"k":true})") << "boolOr" << "true";
        QTest::newRow("string for a Boolean") << QByteArray(R"({"k":"true"})") << "boolOr"
                                              << "error: k: expected Boolean, got string";
        QTest::newRow("null Boolean") << QByteArray(R"({"k":null})") << "nullableBool" << "<none>";
        QTest::newRow("decimal text") << QByteArray(R"({"k":"12.50"})") << "decimalOr" << "12.5";
        QTest::newRow("decimal integer") << QByteArray(R"({"k":350})") << "decimalOr" << "350";
        // The double nearest to 0.1 is not exactly 0.1. The expected text demands the short
        // decimal form, not the long digits of the binary value.
        QTest::newRow("decimal fraction") << QByteArray(R"({"k":0.1})") << "decimalOr" << "0.1";
        QTest::newRow("decimal exponent") << QByteArray(R"({"k":1.5e3})") << "decimalOr" << "1500";
        QTest::newRow("decimal null") << QByteArray(R"({"k":null})") << "decimalOr" << "0";
        QTest::newRow("decimal missing") << QByteArray("{}") << "decimalOr" << "0";
        // A double has 53 bits of precision and would turn this into 18446744073709551616, so the
        // integer must reach the decimal without passing through one.
        QTest::newRow("decimal of 64 bits") << QByteArray(R"({"k":18446744073709551615})") << "decimalOr"
                                            << "18446744073709551615";
        // The message shows the number as formatted again, "1e+20", not as it stood in the text.
        QTest::newRow("decimal beyond the amounts") << QByteArray(R"({"k":1e20})") << "decimalOr"
                                                    << "error: k: not a decimal number: \"1e+20\"";
        QTest::newRow("decimal not a number") << QByteArray(R"({"k":"12,5"})") << "decimalOr"
                                              << "error: k: not a decimal number: \"12,5\"";
        QTest::newRow("decimal a list") << QByteArray(R"({"k":[1]})") << "decimalOr"
                                        << "error: k: expected decimal number or text, got list";
        QTest::newRow("strings") << QByteArray(R"({"k":["a","б"]})") << "stringList" << "a|б";
        // Indexes in error paths count from zero, so the second element is k[1].
        QTest::newRow("element not a string") << QByteArray(R"({"k":["a",1]})") << "stringList"
                                              << "error: k[1]: expected string, got number";
        QTest::newRow("object for a list") << QByteArray(R"({"k":{}})") << "stringList"
                                           << "error: k: expected list, got object";
        // The element goes through intOr: 1 stays 1, 2.5 truncates to 2, and the record without
        // "x" gives 0.
        QTest::newRow("records") << QByteArray(R"({"k":[{"x":1},{"x":2.5},{}]})") << "modelList" << "1|2|0";
        // The path is put together from the outside in: the list's key, the index, then the member
        // that itemX was reading.
        QTest::newRow("a bad record names its place") << QByteArray(R"({"k":[{"x":1},{"x":"2"}]})") << "modelList"
                                                      << "error: k[1].x: expected number, got string";
        QTest::newRow("a record that is not an object") << QByteArray(R"({"k":[{"x":1},[]]})") << "modelList"
                                                        << "error: k[1]: expected object, got list";
        QTest::newRow("nullable record") << QByteArray(R"({"k":{"x":3}})") << "nullableModel" << "3";
        QTest::newRow("nullable record null") << QByteArray(R"({"k":null})") << "nullableModel" << "<none>";
        QTest::newRow("nullable record of a string") << QByteArray(R"({"k":"x"})") << "nullableModel"
                                                     << "error: k: expected object, got string";
        QTest::newRow("required list") << QByteArray(R"({"k":[1,2,3]})") << "requiredArray" << "3";
        QTest::newRow("required list missing") << QByteArray("{}") << "requiredArray"
                                               << "error: k: required value is missing";
        QTest::newRow("required list of an object") << QByteArray(R"({"k":{}})") << "requiredArray"
                                                    << "error: k: expected list, got object";
        QTest::newRow("nullable object") << QByteArray(R"({"k":{"x":4}})") << "nullableObject" << "4";
        QTest::newRow("nullable object null") << QByteArray(R"({"k":null})") << "nullableObject" << "<none>";
        QTest::newRow("nullable object of a number") << QByteArray(R"({"k":1})") << "nullableObject"
                                                     << "error: k: expected object, got number";
        QTest::newRow("required record missing") << QByteArray("{}") << "requiredModel"
                                                 << "error: k: required value is missing";
        QTest::newRow("required record with a bad member") << QByteArray(R"({"k":{"x":false}})") << "requiredModel"
                                                           << "error: k.x: expected number, got Boolean";
    }

    void readersAgreeWithTheTreeReaders()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, reader);
        QFETCH(QString, expected);
        // The document stays in a local variable so that it is alive while its root is read.
        const JsonDocument document = JsonDocument::parse(json);
        // Both routes are held to the written expectation rather than to each other, so a mistake
        // they share also fails. A mismatch here ends the row before the tree is tried.
        QCOMPARE(readWith(document.root(), reader), expected);
        QCOMPARE(readWith(JsonText::parse(json), reader), expected);
    }

    // JSON text cannot hold a number that is not finite: both parsers refuse one out of range.
    // A tree made in code can; every number reader refuses it, as it would on the node.
    void aNumberThatIsNotFiniteIsRefused_data()
    {
        // The loops below make 18 rows: for each of the two inputs, four readers with both
        // infinities, and one row for not a number.
        QTest::addColumn<QString>("input");
        QTest::addColumn<double>("number");
        QTest::addColumn<QString>("reader");
        QTest::addColumn<QString>("expected");
        const double infinity = std::numeric_limits<double>::infinity();
        const double nan = std::numeric_limits<double>::quiet_NaN();
        for (const QString input : {QStringLiteral("tree"), QStringLiteral("node")}) {
            // The place of refusal differs. A tree already holds the number, so the reader refuses
            // it and names k; for a node the parser refuses the text first, so there is no path.
            const QString refused = input == QLatin1String("tree") ? QStringLiteral("error: k: number out of range")
                                                                   : QStringLiteral("error: not JSON: a number out of range");
            for (const QString reader : {QStringLiteral("intOr"), QStringLiteral("requiredInt"),
                                         QStringLiteral("nullableInt"), QStringLiteral("doubleOr")}) {
                QTest::addRow("%s, infinity, %s", qPrintable(input), qPrintable(reader))
                    << input << infinity << reader << refused;
                QTest::addRow("%s, minus infinity, %s", qPrintable(input), qPrintable(reader))
                    << input << -infinity << reader << refused;
            }
            // 1e400 is well-formed JSON that is too large, but NaN is no JSON token at all, hence
            // a syntax error instead of a range error.
            QTest::addRow("%s, not a number, intOr", qPrintable(input))
                << input << nan << "intOr"
                << (input == QLatin1String("tree") ? refused : QStringLiteral("error: not JSON: syntax error"));
        }
    }

    void aNumberThatIsNotFiniteIsRefused()
    {
        QFETCH(QString, input);
        QFETCH(double, number);
        QFETCH(QString, reader);
        QFETCH(QString, expected);
        if (input == QLatin1String("tree")) {
            // The inner braces are one key and value pair, so this makes an object with the single
            // member k.
            QCOMPARE(readWith(Json{{"k", number}}, reader), expected);
            return;
        }
        // The text a writer would need for such a number: beyond the doubles, or not a number.
        const QByteArray text = std::isnan(number) ? QByteArray(R"({"k":NaN})")
                                                   : number > 0 ? QByteArray(R"({"k":1e400})") : QByteArray(R"({"k":-1e400})");
        // The parse is outside readWith's own try, so its error needs this catch. Should the
        // parser accept the text, the comparison inside still fails, because the expected message
        // is the parser's.
        try {
            const JsonDocument document = JsonDocument::parse(text);
            QCOMPARE(readWith(document.root(), reader), expected);
        } catch (const JsonDecodeError &error) {
            QCOMPARE(QStringLiteral("error: ") + QString::fromStdString(error.what()), expected);
        }
    }

    // The message never quotes the text: it may hold a token.
    void notJsonIsADecodeError_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("garbage") << QByteArray("{not json") << "not JSON: syntax error";
        QTest::newRow("truncated token") << QByteArray("{\"access_token\":\"eyQaoUjfSbNXDvK3KjS7.secretpart")
                                         << "not JSON: a bad string";
        QTest::newRow("truncated object") << QByteArray(R"({"secret":1,)") << "not JSON: syntax error";
        QTest::newRow("number beyond double") << QByteArray(R"({"sum":1e400})") << "not JSON: a number out of range";
        // This is refused although a double could hold it roughly: an integer literal must fit 64
        // bits, as 18446744073709551615 just does, and is not quietly turned into a real.
        QTest::newRow("integer beyond 64 bits") << QByteArray(R"({"sum":123456789012345678901234567890})")
                                                << "not JSON: a number out of range";
        QTest::newRow("empty") << QByteArray() << "not JSON: empty text";
        // The bytes FF and FE cannot occur anywhere in UTF-8, so the text is refused even though
        // its JSON structure is complete.
        QTest::newRow("not UTF-8") << QByteArray("{\"secret\":\"\xff\xfe\"}") << "not JSON: not UTF-8";
        // The raw literal passes the escape on to the parser. D800 is the first half of a pair,
        // and with no second half it stands for no character.
        QTest::newRow("a lone surrogate") << QByteArray(R"({"secret":"\ud800"})") << "not JSON: a bad string";
    }

    void notJsonIsADecodeError()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        try {
            JsonDocument::parse(text);
            // Without this line a text that parses would reach the end of the test and pass.
            QFAIL("parsed");
        } catch (const JsonDecodeError &error) {
            QCOMPARE(QString::fromStdString(error.what()), message);
        }
    }

    // Data of other kinds is handed on as a tree: it must be the tree the tree parser makes.
    void aNodeAsATreeIsTheParsedTree_data()
    {
        QTest::addColumn<QByteArray>("text");
        // "b" stands before "a" on purpose: members must come out in the order of the text, not
        // sorted.
        QTest::newRow("every kind of value")
            << QByteArray(R"({"lines":[{"b":1,"a":[2,3]},{"z":{}}],"id":"x","n":-4,"ok":true,"none":null,"f":0.5})");
        // Both routes should give {"a":{"d":3},"b":{"c":2}}: the later value replaces the 1 whole,
        // but its key does not move behind "b".
        QTest::newRow("a repeated key keeps its first place and last value")
            << QByteArray(R"({"a":1,"b":{"c":2},"a":{"d":3}})");
        QTest::newRow("nested arrays") << QByteArray(R"([[],[[1]],[{"k":[]}]])");
        // The top level may be any value, not only an object or a list, and may have spaces around
        // it.
        QTest::newRow("a bare value") << QByteArray(R"( "Заказ" )");
        QTest::newRow("large unsigned") << QByteArray("18446744073709551615");
        // 5e-324 is the smallest positive double, so a conversion that loses the lowest bits would
        // turn it into zero.
        QTest::newRow("reals") << QByteArray("[98.0,1e300,-0.25,5e-324]");
    }

    void aNodeAsATreeIsTheParsedTree()
    {
        QFETCH(QByteArray, text);
        const JsonDocument document = JsonDocument::parse(text);
        const Json tree = document.root().toTree();
        // Comparing the dumped text rather than the trees makes the order of members and the form
        // of numbers count too.
        QCOMPARE(JsonText::dumpUtf8(tree), JsonText::dumpUtf8(JsonText::parse(text)));
    }

    // Parsed documents share their buffers through the thread: one that is still read must not
    // be overwritten by the next.
    void documentsStayValidWhileOthersAreParsed()
    {
        // Held by pointer so that it can be destroyed in the middle of the test, while a later
        // document is still alive.
        auto first = std::make_unique<JsonDocument>(JsonDocument::parse(QByteArray(R"({"k":"first"})")));
        {
            // Two documents are alive at once here. The block then ends this one first, so its
            // buffers can be free while the first document is still in use.
            const JsonDocument second = JsonDocument::parse(QByteArray(R"({"k":"second","n":[1,2,3]})"));
            QCOMPARE(JsonRead::stringOr(first->root(), "k"), QStringLiteral("first"));
            QCOMPARE(JsonRead::stringOr(second.root(), "k"), QStringLiteral("second"));
        }
        // Parsed after the second document has gone, so it may reuse what that one left, but must
        // not touch what the first still reads.
        const JsonDocument third = JsonDocument::parse(QByteArray(R"({"k":"third"})"));
        QCOMPARE(JsonRead::stringOr(first->root(), "k"), QStringLiteral("first"));
        // Now the older document goes and the newer stays. The fourth may reuse the first's
        // buffers, and the third must still read "third".
        first.reset();
        const JsonDocument fourth = JsonDocument::parse(QByteArray(R"({"k":"fourth"})"));
        QCOMPARE(JsonRead::stringOr(third.root(), "k"), QStringLiteral("third"));
        QCOMPARE(JsonRead::stringOr(fourth.root(), "k"), QStringLiteral("fourth"));
    }

    // The writer's text is the tree's compact dump, byte for byte: stored and published texts
    // do not change with the way they are written.
    void writtenStringsAreTheTreesText_data()
    {
        QTest::addColumn<QString>("text");
        // QString() is a null string, so this row also covers null, not only zero length.
        QTest::newRow("empty") << QString();
        QTest::newRow("plain") << QStringLiteral("Плов чайханский, порция 12");
        QTest::newRow("quote and backslash") << QStringLiteral("say \"hi\" \\ bye");
        QTest::newRow("named controls") << QStringLiteral("\b\f\n\r\t");
        // JSON requires U+0001 and U+001F to be escaped and gives them no short form such as \n.
        // It does not require that for U+007F, so the writer has to follow the tree's choice.
        QTest::newRow("other controls") << QString::fromUtf16(u"\u0001\u001f\u007f");
        // In this row and the next two the escape is at byte 9 of 9, byte 9 of 18 and byte 17 of
        // 17. Code that scans eight bytes at a time could miss one just after a block or in a
        // short tail.
        QTest::newRow("escape after eight bytes") << QStringLiteral("12345678\"");
        QTest::newRow("escape in the ninth byte of a longer text") << QStringLiteral("abcdefgh\nijklmnopq");
        QTest::newRow("escape at the very end") << QStringLiteral("abcdefghijklmnop\\");
        // The emoji is two UTF-16 units in the QString but four bytes in UTF-8, so the halves must
        // be joined before they are encoded.
        QTest::newRow("emoji") << QStringLiteral("Хит 🔥 дня");
    }

    void writtenStringsAreTheTreesText()
    {
        QFETCH(QString, text);
        // The writer has one entry for UTF-16 text and one for UTF-8. Both are compared with a
        // dump, so their escaping cannot drift apart.
        QCOMPARE(written([&](JsonWriter &out) { out.string(text); }), JsonText::dumpUtf8(JsonWrite::string(text)));
        const std::string utf8 = text.toStdString();
        QCOMPARE(written([&](JsonWriter &out) { out.utf8String(utf8); }), JsonText::dumpUtf8(Json(utf8)));
    }

    // Texts from outside cannot hold one (the parser refuses it); one made in code is written
    // as the replacement character, where the tree writes "?".
    void aLoneSurrogateIsWrittenAsTheReplacementCharacter()
    {
        // Only the unpaired half is replaced, by EF BF BD, and the "a" after it is kept. The
        // expected literal is split before "a" because that is a hex digit and would otherwise be
        // read as part of \xBD.
        QCOMPARE(written([](JsonWriter &out) { out.string(QString(QChar(0xD800)) + QStringLiteral("a")); }),
                 QByteArray("\"\xEF\xBF\xBD" "a\""));
    }

    void writtenValuesAreTheTreesText()
    {
        // The members must stand in the order of the writer's calls below, since the comparison is
        // on bytes. A braced list made up only of pairs that start with a string becomes an
        // object, as in "empty"; others become lists, as in "tags".
        const Json tree = {
            {"name", "x"},
            {"integers", {0, -1, (std::numeric_limits<std::int64_t>::min)(), (std::numeric_limits<std::int64_t>::max)()}},
            {"reals", {0.5, 98.0, 1e300, -0.25}},
            {"flags", {true, false}},
            {"nothing", nullptr},
            {"empty", {{"object", Json::object()}, {"list", Json::array()}}},
            {"amount", "12.5"},
            {"tags", {"a", "б"}},
            {"kept", {{"z", 1}, {"a", {1, 2}}}},
        };
        // The calls give no commas or colons; the writer must place them from the order of calls.
        // Each begin needs its matching end, and in an object each value follows its key.
        const QByteArray text = written([](JsonWriter &out) {
            out.beginObject();
            out.key("name").string(QStringLiteral("x"));
            out.key("integers").beginArray();
            // The parentheses around min and max keep the macros of those names in the Windows
            // headers from expanding.
            for (std::int64_t value : {std::int64_t(0), std::int64_t(-1), (std::numeric_limits<std::int64_t>::min)(),
                                       (std::numeric_limits<std::int64_t>::max)()}) {
                out.integer(value);
            }
            out.endArray();
            out.key("reals").beginArray();
            for (double value : {0.5, 98.0, 1e300, -0.25}) {
                out.real(value);
            }
            out.endArray();
            out.key("flags").beginArray();
            out.boolean(true);
            out.boolean(false);
            out.endArray();
            out.key("nothing").null();
            out.key("empty").beginObject();
            out.key("object").beginObject();
            // Closing straight after opening must give {} with no stray comma, and the key that
            // follows must still get one before it.
            out.endObject();
            out.key("list").beginArray();
            out.endArray();
            out.endObject();
            // The amount is written as a JSON string, not a number, and without the trailing zero:
            // 12.50 becomes "12.5".
            out.key("amount").decimal(Decimal::parse(u"12.50"));
            out.key("tags").stringList({QStringLiteral("a"), QStringLiteral("б")});
            // A ready tree is put in as one value. Its "z" must stay before "a", so the writer may
            // not sort what it is given.
            out.key("kept").tree(Json{{"z", 1}, {"a", {1, 2}}});
            out.endObject();
        });
        QCOMPARE(text, JsonText::dumpUtf8(tree));
    }
};

// Because the class with Q_OBJECT is defined in a .cpp, the code moc generates has to be included
// after it; otherwise the test would not link.
GS_TEST_GUILESS_MAIN(TestJsonNode)
#include "test_json_node.moc"
