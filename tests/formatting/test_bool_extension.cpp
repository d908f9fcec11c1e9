/*
 * Checks how a JSON value of any type is read as an optional bool: each row holds JSON text, which
 * is parsed and passed to asBool(), and the answer is true, false or no value.
 */
#include "core/libs/extensions/bool_extension.h"
#include "test_main.h"

#include <QtTest>

// Test columns travel in a QVariant, so the type has to be declared before addColumn and QFETCH
// use it.
Q_DECLARE_METATYPE(std::optional<bool>)

class TestBoolExtension : public QObject {
    Q_OBJECT

private slots:
    void asBool_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<std::optional<bool>>("expected");
        // Has the column's exact type; a bare std::nullopt would be a different type and not fit
        // the column.
        const std::optional<bool> none;
        QTest::newRow("null") << "null" << none;
        QTest::newRow("true") << "true" << std::optional(true);
        QTest::newRow("false") << "false" << std::optional(false);
        QTest::newRow("text true") << R"("true")" << std::optional(true);
        QTest::newRow("text YES in capitals") << R"("YES")" << std::optional(true);
        QTest::newRow("text on") << R"("on")" << std::optional(true);
        QTest::newRow("text 1") << R"("1")" << std::optional(true);
        QTest::newRow("text Off") << R"("Off")" << std::optional(false);
        QTest::newRow("text OFF") << R"("OFF")" << std::optional(false);
        QTest::newRow("text no") << R"("no")" << std::optional(false);
        QTest::newRow("text 0") << R"("0")" << std::optional(false);
        QTest::newRow("text False") << R"("False")" << std::optional(false);
        // Letter case is ignored but blanks are not trimmed, so " true" is no known word.
        QTest::newRow("text true with a leading blank") << R"(" true")" << none;
        QTest::newRow("unknown word") << R"("maybe")" << none;
        QTest::newRow("empty text") << R"("")" << none;
        QTest::newRow("number 1") << "1" << std::optional(true);
        QTest::newRow("number 1.0") << "1.0" << std::optional(true);
        QTest::newRow("number 0") << "0" << std::optional(false);
        // Numbers do not follow the C++ rule that nonzero is true: 2 and -1 give no value.
        QTest::newRow("number 2") << "2" << none;
        QTest::newRow("number -1") << "-1" << none;
        QTest::newRow("object") << "{}" << none;
        QTest::newRow("list") << "[1]" << none;
    }

    void asBool()
    {
        QFETCH(QString, json);
        QFETCH(std::optional<bool>, expected);
        QCOMPARE(BoolExtension::asBool(JsonText::parse(json)), expected);
    }
};

GS_TEST_GUILESS_MAIN(TestBoolExtension)
#include "test_bool_extension.moc"
