/*
 * Pins down the texts shown for money and loyalty points, as tables of input and expected output.
 * Amounts go through Decimal and the ToolsMapperDecimal functions, points are doubles and go
 * through the ToolsMapper functions of the same names. The two sides differ on surplus decimals:
 * roundDouble() and money() round them half away from zero, the plain Decimal texts keep them, and
 * the point texts cut them off.
 */
#include "core/tools/tools_mapper_decimal.h"
#include "support/tools/tools_mapper.h"
#include "test_main.h"

#include <QtTest>

// The expected texts spell the no-break space (U+00A0) as an escape so that it can be seen.
namespace {
Decimal dec(const char *text)
{
    return Decimal::parse(QString::fromLatin1(text));
}
} // namespace

class TestPriceFormatting : public QObject {
    Q_OBJECT

private slots:
    void roundByRule_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<RoundingRule>("rule");
        QTest::addColumn<QString>("expected");
        QTest::newRow("down cuts the fraction") << "12.40" << RoundingRule::down << "12";
        QTest::newRow("up adds a unit") << "12.40" << RoundingRule::up << "13";
        QTest::newRow("down of a whole amount") << "12.00" << RoundingRule::down << "12";
        QTest::newRow("up of a whole amount") << "12.00" << RoundingRule::up << "12";
        // Rounding follows the number line and not the size of the amount: down takes -12.40 to
        // -13 and up takes it to -12, whereas cutting the fraction would give -12 for both.
        QTest::newRow("down of a negative amount is the floor") << "-12.40" << RoundingRule::down << "-13";
        QTest::newRow("up of a negative amount is the ceiling") << "-12.40" << RoundingRule::up << "-12";
        QTest::newRow("up of a tiny fraction") << "0.001" << RoundingRule::up << "1";
        // The ceiling of -0.4 is zero, and its text must carry no minus sign.
        QTest::newRow("up of a small negative amount") << "-0.4" << RoundingRule::up << "0";
        // The amount itself is unchanged; its text drops the trailing zero, so 12.40 reads "12.4".
        QTest::newRow("none keeps every decimal") << "12.40" << RoundingRule::none << "12.4";
        QTest::newRow("none keeps a long fraction") << "12.345678" << RoundingRule::none << "12.345678";
        QTest::newRow("zero") << "0" << RoundingRule::up << "0";
    }

    void roundByRule()
    {
        QFETCH(QString, amount);
        QFETCH(RoundingRule, rule);
        const Decimal rounded = ToolsMapperDecimal::roundByRule(Decimal::parse(amount), rule);
        QTEST(rounded.toString(), "expected");
        // The `none` rule may leave a fraction, as in 12.345678, so the whole-number check holds
        // just for the other rules.
        if (rule != RoundingRule::none) {
            QVERIFY(rounded.isInteger());
        }
    }

    // One amount is checked in three forms: two decimals, two decimals with grouped thousands, and
    // grouped with the decimals left out when the amount is whole.
    void decimalTexts_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("twoAfterDot");
        QTest::addColumn<QString>("twoAfterDotGrouped");
        QTest::addColumn<QString>("optionalDot");
        QTest::newRow("whole") << "5" << "5.00" << "5.00" << "5";
        // The optional form has no one-decimal variant: 12.5 becomes "12.50", while a whole 5
        // stays "5".
        QTest::newRow("one decimal") << "12.5" << "12.50" << "12.50" << "12.50";
        QTest::newRow("two decimals") << "0.05" << "0.05" << "0.05" << "0.05";
        QTest::newRow("half") << "0.5" << "0.50" << "0.50" << "0.50";
        QTest::newRow("trailing zeros are not digits") << "12.50" << "12.50" << "12.50" << "12.50";
        QTest::newRow("three digits get no separator") << "100" << "100.00" << "100.00" << "100";
        QTest::newRow("999") << "999" << "999.00" << u"999.00"_qs << "999";
        // Grouping starts at the fourth digit: 999 has no separator, 1000 has one. The plain
        // two-decimal form stays ungrouped at any size shown here.
        QTest::newRow("one thousand") << "1000" << "1000.00" << u"1\u00A0000.00"_qs << u"1\u00A0000"_qs;
        QTest::newRow("four digits with a fraction") << "1234.5" << "1234.50" << u"1\u00A0234.50"_qs
                                                     << u"1\u00A0234.50"_qs;
        QTest::newRow("one million") << "1000000" << "1000000.00" << u"1\u00A0000\u00A0000.00"_qs
                                     << u"1\u00A0000\u00A0000"_qs;
        QTest::newRow("seven digits with cents") << "1234567.89" << "1234567.89" << u"1\u00A0234\u00A0567.89"_qs
                                                 << u"1\u00A0234\u00A0567.89"_qs;
        // These functions fill up to two decimals but do not limit them to two, so 12.345 comes
        // out whole in all three forms. Rounding is the job of roundDouble() and money().
        QTest::newRow("more decimals pass through") << "12.345" << "12.345" << "12.345" << "12.345";
        QTest::newRow("zero") << "0" << "0.00" << "0.00" << "0";
        QTest::newRow("negative: the sign stays in front of the groups") << "-1234.5" << "-1234.50"
                                                                         << u"-1\u00A0234.50"_qs
                                                                         << u"-1\u00A0234.50"_qs;
        // Guards against counting the sign as a digit: "-123" has four characters but three
        // digits, so no separator may follow the minus.
        QTest::newRow("negative three digits get no separator after the sign")
            << "-123" << "-123.00" << "-123.00" << "-123";
        QTest::newRow("negative million") << "-1000000" << "-1000000.00" << u"-1\u00A0000\u00A0000.00"_qs
                                          << u"-1\u00A0000\u00A0000"_qs;
    }

    void decimalTexts()
    {
        QFETCH(QString, amount);
        const Decimal value = Decimal::parse(amount);
        QTEST(ToolsMapperDecimal::twoAfterDot(value), "twoAfterDot");
        QTEST(ToolsMapperDecimal::roundPrice_twoAfterDot(value), "twoAfterDotGrouped");
        QTEST(ToolsMapperDecimal::roundPrice_optionalDot(value), "optionalDot");
    }

    // Unlike twoAfterDot(), this form always ends in two decimals, rounding when there are more:
    // 12.344 gives "12.34" and 12.345 gives "12.35".
    void roundDouble_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << "5" << "5.00";
        QTest::newRow("one decimal") << "12.5" << "12.50";
        QTest::newRow("two decimals unchanged") << "12.34" << "12.34";
        QTest::newRow("third decimal rounds half up") << "12.345" << "12.35";
        QTest::newRow("third decimal below half") << "12.344" << "12.34";
        QTest::newRow("rounding carries into the units") << "12.999" << "13.00";
        // A half moves away from zero on both sides: -12.345 becomes -12.35, where rounding
        // towards positive infinity would give -12.34.
        QTest::newRow("negative rounds half away from zero") << "-12.345" << "-12.35";
    }

    void roundDouble()
    {
        QFETCH(QString, amount);
        QTEST(ToolsMapperDecimal::roundDouble(Decimal::parse(amount)), "expected");
    }

    void money_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole") << "1234" << u"1\u00A0234"_qs;
        QTest::newRow("one decimal") << "1234.5" << u"1\u00A0234.50"_qs;
        QTest::newRow("third decimal rounds half up") << "12.345" << "12.35";
        // Whether the decimals are shown is decided after rounding: 12.004 becomes 12.00, which
        // counts as whole and reads "12".
        QTest::newRow("fraction vanishes at two places") << "12.004" << "12";
        // Rounding has to come before grouping: 999.999 has three digits before the dot, but
        // becomes 1000.00 and then needs a separator.
        QTest::newRow("rounding carries into the thousands") << "999.999" << u"1\u00A0000"_qs;
    }

    void money()
    {
        QFETCH(QString, amount);
        QTEST(ToolsMapperDecimal::money(Decimal::parse(amount)), "expected");
    }

    // The answer is 0 or 2 and never 1 in these rows, which matches money(): 12.5 takes two places
    // because it is shown as "12.50".
    void decimalPlaces_data()
    {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<int>("expected");
        QTest::newRow("whole") << "12" << 0;
        QTest::newRow("half") << "12.5" << 2;
        QTest::newRow("fraction vanishes at two places") << "12.004" << 0;
        QTest::newRow("fraction vanishes, 12.001") << "12.001" << 0;
        // Also judged on the rounded amount: 12.005 becomes 12.01 and needs two places, 12.004
        // becomes 12.00 and needs none.
        QTest::newRow("half a cent rounds up") << "12.005" << 2;
        QTest::newRow("negative half a cent") << "-12.005" << 2;
        QTest::newRow("cents") << "0.01" << 2;
        QTest::newRow("zero") << "0" << 0;
    }

    void decimalPlaces()
    {
        QFETCH(QString, amount);
        QTEST(ToolsMapperDecimal::decimalPlaces(Decimal::parse(amount)), "expected");
    }

    void pointTexts_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<QString>("twoAfterDot");
        QTest::addColumn<QString>("twoAfterDotGrouped");
        QTest::addColumn<QString>("optionalDot");
        QTest::newRow("whole points") << 150.0 << "150.00" << "150.00" << "150";
        QTest::newRow("half points") << 12.5 << "12.50" << "12.50" << "12.50";
        // Points are never shown higher than they are: rounding would turn 99.999 into 100.00.
        QTest::newRow("cut, not rounded") << 99.999 << "99.99" << "99.99" << "99.99";
        QTest::newRow("cut after the second decimal") << 1234.567 << "1234.56" << u"1\u00A0234.56"_qs
                                                      << u"1\u00A0234.56"_qs;
        // Holds the other side of the binary rows below: rounding to the nearest hundredth would
        // mend 0.29 but turn 0.299 into 0.30.
        QTest::newRow("0.299") << 0.299 << "0.29" << "0.29" << "0.29";
        // In binary 0.29 × 100 is 28.999…; the shown value must still be 0.29.
        QTest::newRow("two decimals survive binary") << 0.29 << "0.29" << "0.29" << "0.29";
        // As a double, 4.35 × 100 is slightly less than 435, so a bare cut would show 4.34.
        QTest::newRow("4.35 survives binary") << 4.35 << "4.35" << "4.35" << "4.35";
        // The cut comes before the test for a whole number, so 7.001 becomes 7.00 and the optional
        // form reads "7".
        QTest::newRow("fraction below a cent vanishes") << 7.001 << "7.00" << "7.00" << "7";
        QTest::newRow("zero") << 0.0 << "0.00" << "0.00" << "0";
        QTest::newRow("large") << 1234567.0 << "1234567.00" << u"1\u00A0234\u00A0567.00"_qs
                               << u"1\u00A0234\u00A0567"_qs;
        QTest::newRow("negative") << -1500.5 << "-1500.50" << u"-1\u00A0500.50"_qs << u"-1\u00A0500.50"_qs;
        // NaN and infinity have no digits to show, so all three forms give an empty text and not
        // "nan" or "inf".
        QTest::newRow("not a number shows nothing") << std::nan("") << "" << "" << "";
        QTest::newRow("infinity shows nothing") << HUGE_VAL << "" << "" << "";
    }

    void pointTexts()
    {
        QFETCH(double, points);
        QTEST(ToolsMapper::twoAfterDot(points), "twoAfterDot");
        QTEST(ToolsMapper::roundPrice_twoAfterDot(points), "twoAfterDotGrouped");
        QTEST(ToolsMapper::roundPrice_optionalDot(points), "optionalDot");
    }
};

GS_TEST_GUILESS_MAIN(TestPriceFormatting)
#include "test_price_formatting.moc"
