/*
 * Checks the capitals switch of the design configuration: a text is put into upper case unless the
 * design's "caps" value clearly says no. Each test creates its own TestEnvironment first and then
 * applies a design or registers the program's wiring, because toUpperCaseIfDefault() takes no
 * design argument and depends on the one in force.
 */
#include "core/libs/extensions/upper_case_extension.h"
#include "design_fixture.h"
#include "program_wiring.h"
#include "test_support.h"
#include "test_main.h"

#include <QtTest>

class TestUpperCaseExtension : public QObject {
    Q_OBJECT

private slots:
    void capsSwitch_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QString>("expected");
        const QString upper = u"СКИДКА ДНЯ"_qs;
        const QString unchanged = u"Скидка дня"_qs;
        // Capitals are the default, so a missing or null switch turns them on.
        QTest::newRow("caps absent") << "{}" << upper;
        QTest::newRow("caps null") << R"({"caps":null})" << upper;
        QTest::newRow("caps true") << R"({"caps":true})" << upper;
        QTest::newRow("caps false") << R"({"caps":false})" << unchanged;
        QTest::newRow("caps number 0") << R"({"caps":0})" << unchanged;
        QTest::newRow("caps number 1") << R"({"caps":1})" << upper;
        // A value that reads as neither yes nor no falls back to capitals: this 2, "maybe" further
        // down, and " off", whose leading blank keeps it from matching "off".
        QTest::newRow("caps number 2") << R"({"caps":2})" << upper;
        QTest::newRow("caps text 0") << R"({"caps":"0"})" << unchanged;
        QTest::newRow("caps text off") << R"({"caps":"off"})" << unchanged;
        QTest::newRow("caps text OFF") << R"({"caps":"OFF"})" << unchanged;
        QTest::newRow("caps text Off") << R"({"caps":"Off"})" << unchanged;
        QTest::newRow("caps text no") << R"({"caps":"no"})" << unchanged;
        QTest::newRow("caps text false") << R"({"caps":"false"})" << unchanged;
        QTest::newRow("caps text yes") << R"({"caps":"yes"})" << upper;
        QTest::newRow("caps unknown word") << R"({"caps":"maybe"})" << upper;
        QTest::newRow("caps text off with a blank") << R"({"caps":" off"})" << upper;
    }

    void capsSwitch()
    {
        QFETCH(QString, design);
        TestEnvironment env;
        applyBuildConfig(JsonText::parse(design));
        QTEST(UpperCaseExtension::toUpperCaseIfDefault(u"Скидка дня"_qs), "expected");
    }

    void fullUnicodeUpperCasing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("Cyrillic with ё") << u"ёлка"_qs << u"ЁЛКА"_qs;
        // Upper-casing may lengthen a text: "straße" has 6 letters and "STRASSE" 7, so mapping one
        // character to one character would not pass.
        QTest::newRow("sharp s becomes two letters") << u"straße"_qs << u"STRASSE"_qs;
        // U+FB01 is a single character for "fi" and must come out as the two letters F and I.
        QTest::newRow("ligature") << u"\uFB01sh"_qs << u"FISH"_qs;
        QTest::newRow("currency sign and digits unchanged") << u"1\u00A0490 ₽"_qs << u"1\u00A0490 ₽"_qs;
        QTest::newRow("line separator kept") << u"а\u2028б"_qs << u"А\u2028Б"_qs;
    }

    void fullUnicodeUpperCasing()
    {
        QFETCH(QString, text);
        TestEnvironment env;
        // No design is passed here, and the rows rely on capitals being on.
        applyBuildConfig();
        QTEST(UpperCaseExtension::toUpperCaseIfDefault(text), "expected");
    }

    // Both designs are applied in one environment, so a switch remembered from the first call
    // would fail the second comparison.
    void followsADesignChange()
    {
        TestEnvironment env;
        applyBuildConfig(JsonText::parse(u"{\"caps\":\"off\"}"_qs));
        QCOMPARE(UpperCaseExtension::toUpperCaseIfDefault(u"Итого"_qs), u"Итого"_qs);
        applyBuildConfig(JsonText::parse(u"{\"caps\":\"on\"}"_qs));
        QCOMPARE(UpperCaseExtension::toUpperCaseIfDefault(u"Итого"_qs), u"ИТОГО"_qs);
    }

    // Before a build configuration is read (or when none can be), the built-in design is in force.
    void withoutABuildConfigurationTheBuiltInDesignAsksForCapitals()
    {
        TestEnvironment env;
        registerProgramWiring();
        // Makes sure the capitals below come from the built-in design and not from a configuration
        // that happened to be loaded.
        QVERIFY(!di::get<ServiceQuorelBuildConfig>()->hasBuildConfig());
        QCOMPARE(UpperCaseExtension::toUpperCaseIfDefault(u"Итого"_qs), u"ИТОГО"_qs);
    }
};

GS_TEST_GUILESS_MAIN(TestUpperCaseExtension)
#include "test_upper_case_extension.moc"
