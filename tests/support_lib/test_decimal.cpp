/*
 * Parses decimals from text, works on them and compares the results, for the most part by their
 * printed form, so that a wrong digit or scale shows. In the table-driven tests a slot ending in
 * _data adds named rows, and Qt Test runs the slot of the same name once per row, where QFETCH
 * reads the columns. The largest test takes its rows and its right-hand operands from one shared
 * list of values and holds the two internal forms of a number to the same results.
 */
#include "support/decimal/decimal.h"
#include "test_main.h"

#include <QtTest>

namespace {

// Serves both as the rows and as the right-hand operands, so its 15 values make 225 pairs: both
// orders of two values and each value with itself. Entries must be plain text without an exponent,
// because the test appends "e0" to them. The zero makes division by zero part of the run.
constexpr const char *kFormValues[] = {
    "0",    "1",     "-1",   "12.5", "0.01", "-0.3",  "0.1", "1234567.891", "99999999999999.99", "-0.00000000000000000001",
    "36028797018963967", "-36028797018963967", "36028797018963968", "3602879701896396.7", "0.00000000000000000001",
};

} // namespace

class TestDecimal : public QObject {
    Q_OBJECT

private slots:
    void plainText_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("text");
        QTest::newRow("trailing zeros go") << "12.50" << "12.5";
        QTest::newRow("integral with zeros") << "10.00" << "10";
        QTest::newRow("zero") << "0.000" << "0";
        // Zero carries no sign in its text, whatever the input said.
        QTest::newRow("negative zero") << "-0.0" << "0";
        QTest::newRow("negative fraction") << "-0.000001" << "-0.000001";
        QTest::newRow("exponent expands") << "1e3" << "1000";
        QTest::newRow("negative exponent") << "125E-2" << "1.25";
        QTest::newRow("thirty digits") << "12345678901234.5678901234567890" << "12345678901234.567890123456789";
        // Twenty digits before the point is the widest whole part: this is accepted, while 10^20
        // itself stands among the rejected texts.
        QTest::newRow("just below the largest amount") << "99999999999999999999.99" << "99999999999999999999.99";
        QTest::newRow("the smallest fraction") << "1e-20" << "0.00000000000000000001";
        QTest::newRow("leading plus") << "+7" << "7";
        QTest::newRow("leading point") << ".5" << "0.5";
    }

    void plainText()
    {
        QFETCH(QString, input);
        QFETCH(QString, text);
        QCOMPARE(Decimal::parse(input).toString(), text);
    }

    // A number reads back from its text as the same number, even one given with more digits
    // than the type keeps.
    void readsBackAsTheSameNumber_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("an amount") << "126825.5";
        QTest::newRow("fifty-one digits") << "1.00000000000000000000000000000000000000000000000001";
        QTest::newRow("seventy-one digits") << "0.55555555555555555555555555555555555555555555555555555550000000000000001";
        QTest::newRow("fifty nines and more") << "9.9999999999999999999999999999999999999999999999999999";
    }

    void readsBackAsTheSameNumber()
    {
        QFETCH(QString, input);
        const Decimal value = Decimal::parse(input);
        // The second number comes from the printed text alone. A value that kept more digits
        // inside than it prints would differ from it here.
        const Decimal again = Decimal::parse(value.toString());
        // The numbers are compared before their texts, since two numbers could print alike and
        // still be unequal.
        QVERIFY2(again == value, qPrintable(value.toString()));
        QCOMPARE(again.toString(), value.toString());
    }

    void rejectsWhatIsNotADecimal_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("empty") << "";
        QTest::newRow("letters") << "abc";
        QTest::newRow("two points") << "1.2.3";
        QTest::newRow("blank inside") << "1 000";
        QTest::newRow("comma") << "1,5";
        QTest::newRow("bare exponent") << "e5";
        QTest::newRow("huge exponent") << "1e99999999";
        // Text is printed without an exponent, so this short input would spell out as a one
        // followed by 999999 zeros.
        QTest::newRow("a million digits") << "1e999999";
        QTest::newRow("10^20 is no amount") << "1e20";
        QTest::newRow("closer to zero than 10^-20") << "1e-21";
        // Rounded to fifty digits these nines carry over into 10^20, so the range has to hold for
        // the rounded value, not only for the text as given.
        QTest::newRow("below 10^20 only beyond fifty digits") << "99999999999999999999.999999999999999999999999999999999";
        QTest::newRow("a million zeros after the point") << "-1e-999999";
        QTest::newRow("infinity") << "Infinity";
        QTest::newRow("hex") << "0x10";
    }

    void rejectsWhatIsNotADecimal()
    {
        QFETCH(QString, input);
        // Both entry points must refuse the same texts: tryParse with an empty optional, parse by
        // throwing.
        QCOMPARE(Decimal::tryParse(input).has_value(), false);
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, Decimal::parse(input));
    }

    void arithmeticIsExact()
    {
        const Decimal tenth = Decimal::parse(u"0.1");
        // With binary doubles this sum prints as 0.30000000000000004.
        QCOMPARE((tenth + tenth + tenth).toString(), QStringLiteral("0.3"));
        QCOMPARE((tenth + tenth + tenth), Decimal::parse(u"0.3"));
        QCOMPARE((Decimal::parse(u"19.99") * Decimal(3)).toString(), QStringLiteral("59.97"));
        QCOMPARE((Decimal(100) - Decimal::parse(u"0.01")).toString(), QStringLiteral("99.99"));
        // Dividing by zero gives zero and does not throw. The pairwise quotients further down rely
        // on it.
        QCOMPARE((Decimal(1) / Decimal(0)).toString(), QStringLiteral("0"));
    }

    void rounding_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("digits");
        QTest::addColumn<QString>("rounded");
        QTest::addColumn<QString>("floor");
        QTest::addColumn<QString>("ceil");
        QTest::addColumn<QString>("truncated");
        QTest::newRow("half away from zero") << "2.5" << 0 << "3" << "2" << "3" << "2";
        // Tells the four operations apart below zero: the half goes away from zero to -3, floor
        // goes down to -3, while ceil and truncate both end at -2.
        QTest::newRow("negative half") << "-2.5" << 0 << "-3" << "-3" << "-2" << "-2";
        // The digits apply to round alone. The other three are called without an argument and go
        // to whole numbers, so 10.005 rounds to 10.01 but gives 10, 11 and 10.
        QTest::newRow("two places") << "10.005" << 2 << "10.01" << "10" << "11" << "10";
        QTest::newRow("already whole") << "7" << 1 << "7" << "7" << "7" << "7";
    }

    void rounding()
    {
        QFETCH(QString, value);
        QFETCH(int, digits);
        const Decimal d = Decimal::parse(value);
        QTEST(d.round(digits).toString(), "rounded");
        QTEST(d.floor().toString(), "floor");
        QTEST(d.ceil().toString(), "ceil");
        QTEST(d.truncate().toString(), "truncated");
    }

    void fromDoubleUsesTheShortestText()
    {
        // The double nearest to 0.1 is slightly above it. The expected text is the shortest one
        // that reads back as that double, not its full expansion.
        QCOMPARE(Decimal::fromDouble(0.1).toString(), QStringLiteral("0.1"));
        QCOMPARE(Decimal::fromDouble(12.5).toString(), QStringLiteral("12.5"));
        QCOMPARE(Decimal::fromDouble(-3.0).toString(), QStringLiteral("-3"));
    }

    // Plain text of a short amount is read into a fast form as well; the same number written
    // with an exponent ("125e-1") is not. Every result must be the same either way: the
    // text, the comparison and the sign, for sums, differences, products and roundings,
    // including the edges of the fast form (2^55 - 1, 2^55, 10^-20) and results beyond them.
    void fastAndExponentFormsAgree_data()
    {
        QTest::addColumn<QString>("left");
        for (const char *value : kFormValues) {
            QTest::newRow(value) << QString::fromLatin1(value);
        }
    }

    void fastAndExponentFormsAgree()
    {
        QFETCH(QString, left);
        // "e0" multiplies by one: the number stays the same, but its text now has an exponent and
        // is not read into the fast form.
        const auto both = [](const QString &text) {
            return std::pair{Decimal::parse(text), Decimal::parse(text + QStringLiteral("e0"))};
        };
        const auto [a, aLong] = both(left);
        QCOMPARE(a.toString(), aLong.toString());
        QCOMPARE((-a).toString(), (-aLong).toString());
        QCOMPARE(a.abs().toString(), aLong.abs().toString());
        QCOMPARE(a.sign(), aLong.sign());
        QCOMPARE(a.isInteger(), aLong.isInteger());
        for (int digits : {0, 1, 2}) {
            QCOMPARE(a.round(digits).toString(), aLong.round(digits).toString());
            QCOMPARE(a.truncate(digits).toString(), aLong.truncate(digits).toString());
        }
        QCOMPARE(a.floor().toString(), aLong.floor().toString());
        QCOMPARE(a.ceil().toString(), aLong.ceil().toString());
        QCOMPARE(a.toDouble(), aLong.toDouble());
        QCOMPARE(a.toLongLong(), aLong.toLongLong());
        for (const char *value : kFormValues) {
            const auto [b, bLong] = both(QString::fromLatin1(value));
            const QString pair = left + QStringLiteral(" and ") + QString::fromLatin1(value);
            // The row name tells only the left value, so the message names the pair and shows the
            // result.
            QVERIFY2((a + b).toString() == (aLong + bLong).toString(), qPrintable(pair + " sum " + (a + b).toString()));
            QVERIFY2((a - b).toString() == (aLong - bLong).toString(), qPrintable(pair + " difference " + (a - b).toString()));
            QVERIFY2((a * b).toString() == (aLong * bLong).toString(), qPrintable(pair + " product " + (a * b).toString()));
            // Going there and back must restore the value even where the sum needs far more
            // digits: 36028797018963967 plus 10^-20 takes 37.
            Decimal sum = a;
            sum += b;
            sum -= b;
            QVERIFY2(sum.toString() == a.toString(), qPrintable(pair + " back " + sum.toString()));
            QVERIFY2(a.compare(b) == aLong.compare(bLong), qPrintable(pair + " compare"));
            // Here each comparison has one operand of either form, so the forms must be comparable
            // with each other as well.
            QVERIFY2(a.compare(bLong) == aLong.compare(b), qPrintable(pair + " mixed compare"));
            QVERIFY2((a / b).toString() == (aLong / bLong).toString(), qPrintable(pair + " quotient " + (a / b).toString()));
            // A value of one form assigned over one of the other.
            Decimal assigned = a;
            // The target already holds the plain form of a; nothing of it may remain after the
            // assignment.
            assigned = bLong;
            QVERIFY2(assigned.toString() == b.toString(), qPrintable(pair + " assigned " + assigned.toString()));
            assigned = b;
            assigned += aLong;
            QVERIFY2(assigned.toString() == (a + b).toString(), qPrintable(pair + " assigned sum " + assigned.toString()));
        }
    }

    void comparisonAndSign()
    {
        QVERIFY(Decimal::parse(u"10.0") == Decimal(10));
        QVERIFY(Decimal::parse(u"-1") < Decimal());
        QVERIFY(Decimal::parse(u"-1").isNegative());
        QVERIFY(Decimal::parse(u"2.0").isInteger());
        QVERIFY(!Decimal::parse(u"2.01").isInteger());
        // Towards zero: flooring would give -8.
        QCOMPARE(Decimal::parse(u"-7.9").toLongLong(), -7LL);
    }
};

// The class uses Q_OBJECT in a source file, so the moc output has to be included after the class
// definition.
GS_TEST_GUILESS_MAIN(TestDecimal)
#include "test_decimal.moc"
