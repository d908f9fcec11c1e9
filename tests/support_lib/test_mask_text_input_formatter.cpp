// The masked-input formatter: edits of a field with a mask, and switching the mask.

#include "support/ui/mask_text_input_formatter.h"
#include "test_main.h"

#include <QtTest>

namespace {

// Four slots and no literals, so in the PIN rows the masked and the unmasked text are equal.
const QString pinMask = QStringLiteral("####");
const QString dateMask = QStringLiteral("##/##");
// Ten slots. The 7 among the leading literals also matches the digit filter, so a pasted "+7" must
// be recognised as part of the mask and not stored as the first digit.
const QString phoneMask = QStringLiteral("+7 (###) ###-##-##");

// A mask character that is a key of the filter is a slot, filled by text matching its expression;
// a mask character without a key is a literal.
MaskFilter digits()
{
    return {{QChar('#'), QRegularExpression(QStringLiteral("\\d"))}};
}

MaskFilter lettersAndDigits()
{
    return {{QChar('#'), QRegularExpression(QStringLiteral("\\d"))},
            {QChar('A'), QRegularExpression(QStringLiteral("[A-Za-z]"))}};
}

// There is no '#' key here, so digits find no slot to fill. The row that switches to a filter
// taking nothing relies on this.
MaskFilter letters()
{
    return {{QChar('A'), QRegularExpression(QStringLiteral("[A-Za-z]"))}};
}

TextEditingValue at(const QString &text, int cursor)
{
    return TextEditingValue::collapsed(text, cursor);
}

// The end is exclusive: selected("12/34", 1, 4) covers "2/3".
TextEditingValue selected(const QString &text, int start, int end)
{
    return {text, start, end};
}

// A text set on the field from outside: no selection.
TextEditingValue unselected(const QString &text)
{
    return {text, -1, -1};
}

// Brings the formatter to the state of a field that shows `shown`, pasted into it while empty.
TextEditingValue show(MaskTextInputFormatter &formatter, const QString &shown)
{
    // The old value is a default one, for the empty field, and the cursor goes after the last
    // character, as it would after a paste. Callers compare the returned text to be sure of the
    // state they start from.
    return formatter.formatEditUpdate({}, at(shown, int(shown.size())));
}

} // namespace

// Qt Test runs each test slot once per row of the slot with the same name plus "_data". A new
// formatter is made for each run, so no state passes from row to row.
class TestMaskTextInputFormatter : public QObject {
    Q_OBJECT

private slots:
    void formatEditUpdate_data()
    {
        // Values are streamed into a row in the order of these columns, and QFETCH must name the
        // same column with the same type. "before" and "after" are the field around one edit;
        // "text", "cursor" and "unmasked" are what is expected.
        QTest::addColumn<QString>("mask");
        QTest::addColumn<MaskFilter>("filter");
        QTest::addColumn<TextEditingValue>("before");
        QTest::addColumn<TextEditingValue>("after");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("unmasked");

        // The settings PIN: four digits, no literals.
        QTest::newRow("PIN: first digit") << pinMask << digits() << at("", 0) << at("1", 1) << "1" << 1 << "1";
        QTest::newRow("PIN: second digit") << pinMask << digits() << at("1", 1) << at("12", 2) << "12" << 2 << "12";
        QTest::newRow("PIN: third digit") << pinMask << digits() << at("12", 2) << at("123", 3) << "123" << 3 << "123";
        QTest::newRow("PIN: fourth digit") << pinMask << digits() << at("123", 3) << at("1234", 4) << "1234" << 4 << "1234";
        // The cursor reported after the refused digit, 5, has to come back to 4, the end of the
        // kept text.
        QTest::newRow("PIN: a fifth digit is refused")
            << pinMask << digits() << at("1234", 4) << at("12345", 5) << "1234" << 4 << "1234";
        QTest::newRow("PIN: a letter is discarded")
            << pinMask << digits() << at("12", 2) << at("12a", 3) << "12" << 2 << "12";
        // The letter leaves no gap: 3 and 4 close up into the last two slots, and the cursor goes
        // from 5 to 4.
        QTest::newRow("PIN: pasting 12a34") << pinMask << digits() << at("", 0) << at("12a34", 5) << "1234" << 4 << "1234";
        QTest::newRow("PIN: pasting 123456") << pinMask << digits() << at("", 0) << at("123456", 6) << "1234" << 4 << "1234";
        QTest::newRow("PIN: backspace on the last digit")
            << pinMask << digits() << at("1234", 4) << at("123", 3) << "123" << 3 << "123";
        QTest::newRow("PIN: deleting a selection of everything")
            << pinMask << digits() << selected("1234", 0, 4) << at("", 0) << "" << 0 << "";
        // The digits become 1, 5, 2, 3, 4; four slots take 1523 and the old last digit 4 is lost.
        // The cursor stays at 2, right after the typed 5, and does not jump to the end.
        QTest::newRow("PIN: a digit typed into a full PIN pushes the last one out")
            << pinMask << digits() << at("1234", 1) << at("15234", 2) << "1523" << 2 << "1523";
        // The removed character lies after the cursor, which stays where it was.
        QTest::newRow("PIN: the Delete key in the middle removes the digit after the cursor")
            << pinMask << digits() << at("1234", 1) << at("134", 1) << "134" << 1 << "134";
        // The new value has no cursor to go by (-1), so the result puts it at the end, 4.
        QTest::newRow("PIN: a text set from outside replaces everything")
            << pinMask << digits() << at("12", 2) << unselected("9876") << "9876" << 4 << "9876";

        // A mask with a literal in the middle.
        QTest::newRow("date: no literal after the second digit")
            << dateMask << digits() << at("1", 1) << at("12", 2) << "12" << 2 << "12";
        // The third digit lands after the inserted slash, so the cursor moves from 3 to 4 to stay
        // behind it.
        QTest::newRow("date: the literal appears before the third digit")
            << dateMask << digits() << at("12", 2) << at("123", 3) << "12/3" << 4 << "123";
        // Digits 1, 9, 2, 3, 4 are laid out anew as 19/23, and the 4 falls off the end. Cursor 2
        // is after the 9 and before the slash.
        QTest::newRow("date: typing in the middle shifts the digits after it")
            << dateMask << digits() << at("12/34", 1) << at("192/34", 2) << "19/23" << 2 << "1923";
        // Only the slash was removed, so the digits are still 123 and the slash is put back. The
        // cursor must not return to 3, or backspace would stay stuck at the literal.
        QTest::newRow("date: backspace over the literal only moves the cursor before it")
            << dateMask << digits() << at("12/3", 3) << at("123", 2) << "12/3" << 2 << "123";
        // With the 3 gone no digit follows the slash, and a literal at the end is not kept; the
        // cursor goes from 3 to 2 with it.
        QTest::newRow("date: backspace on the digit after the literal drops the literal too")
            << dateMask << digits() << at("12/3", 4) << at("12/", 3) << "12" << 2 << "12";
        // The selection "2/3" is replaced by 9, which leaves 1, 9, 4. The slash comes back
        // although the edit removed it, and the cursor stays before it.
        QTest::newRow("date: replacing a selection across the literal")
            << dateMask << digits() << selected("12/34", 1, 4) << at("194", 2) << "19/4" << 2 << "194";
        // The pasted slash matches the literal of the mask, so it is neither doubled nor counted
        // in the unmasked text.
        QTest::newRow("date: pasting a formatted value")
            << dateMask << digits() << at("", 0) << at("12/34", 5) << "12/34" << 5 << "1234";

        // A mask with leading literals and several groups.
        QTest::newRow("phone: the first digit brings the leading literals")
            << phoneMask << digits() << at("", 0) << at("9", 1) << "+7 (9" << 5 << "9";
        // Two literals, the parenthesis and the space, go in before the 3, so the cursor moves
        // from 8 to 10.
        QTest::newRow("phone: the fourth digit comes after the closing literals, the cursor after it")
            << phoneMask << digits() << at("+7 (912", 7) << at("+7 (9123", 8) << "+7 (912) 3" << 10 << "9123";
        // Both literals left at the end are cut, and the cursor moves from 9 to 7, right after the
        // 2.
        QTest::newRow("phone: backspace on the first digit of a group drops the literals before it")
            << phoneMask << digits() << at("+7 (912) 3", 10) << at("+7 (912) ", 9) << "+7 (912" << 7 << "912";
        // The removed space is restored, and the cursor goes to 7, not 8: it passes the closing
        // parenthesis too and stops right after the last digit before the literals.
        QTest::newRow("phone: backspace over a literal keeps the digits")
            << phoneMask << digits() << at("+7 (912) 3", 9) << at("+7 (912)3", 8) << "+7 (912) 3" << 7 << "9123";
        QTest::newRow("phone: pasting a formatted number")
            << phoneMask << digits() << at("", 0) << at("+7 (912) 345-67-89", 18) << "+7 (912) 345-67-89" << 18
            << "9123456789";
        // The "+7" is matched to the leading literals even though the space and the parenthesis
        // after it are absent. Taken as a digit, the 7 would fill the first slot and push the
        // final 9 out.
        QTest::newRow("phone: pasting the number with its country code")
            << phoneMask << digits() << at("", 0) << at("+79123456789", 12) << "+7 (912) 345-67-89" << 18
            << "9123456789";
        QTest::newRow("phone: pasting bare digits")
            << phoneMask << digits() << at("", 0) << at("9123456789", 10) << "+7 (912) 345-67-89" << 18
            << "9123456789";
        // The selection covers 345. The digits left are 912, 0, 67 and 89, and those after the
        // edit move up: 0, 6, 7 form the second group and 89 the third.
        QTest::newRow("phone: replacing a selection in the middle")
            << phoneMask << digits() << selected("+7 (912) 345-67-89", 9, 12) << at("+7 (912) 0-67-89", 10)
            << "+7 (912) 067-89" << 10 << "91206789";

        // Slots of different kinds.
        QTest::newRow("letters and digits: a paste fills both kinds of slots")
            << "AA-##" << lettersAndDigits() << at("", 0) << at("ab12", 4) << "ab-12" << 5 << "ab12";
        // Removing the 1 leaves a, b, 2, c, 3. The b does not match the '#' slot and is dropped,
        // then 2, c and 3 fit the slots that follow.
        QTest::newRow("letters and digits: a character that no longer fits its slot is dropped, the cursor stays at the edit")
            << "A#A#A#" << lettersAndDigits() << at("a1b2c3", 2) << at("ab2c3", 1) << "a2c3" << 1 << "a2c3";
        // Removing the 1 leaves 2 and b. The 2 takes the first slot, b does not match the second
        // '#', and the dash between them, now last, is cut.
        QTest::newRow("letters and digits: literals left at the end are cut, the cursor stays at the edit")
            << "#-#-A" << lettersAndDigits() << at("1-2-b", 1) << at("-2-b", 0) << "2" << 0 << "2";

        // A mask that ends with a literal.
        QTest::newRow("closing literal: a digit beyond the last slot is refused")
            << "(###)" << digits() << at("(123", 4) << at("(1234", 5) << "(123" << 4 << "123";

        // An empty mask switches the filter off as well: the letters pass although digits() would
        // refuse them.
        QTest::newRow("no mask: any text passes") << "" << digits() << at("ab", 2) << at("abc", 3) << "abc" << 3 << "abc";
    }

    void formatEditUpdate()
    {
        QFETCH(QString, mask);
        QFETCH(MaskFilter, filter);
        QFETCH(TextEditingValue, before);
        QFETCH(TextEditingValue, after);
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(QString, unmasked);

        MaskTextInputFormatter formatter(mask, filter);
        // A new formatter already matches an empty field. Otherwise the old text has to be put in
        // first, and the comparison fails the row at once if that text is not what the mask itself
        // would produce.
        if (!before.text.isEmpty()) {
            QCOMPARE(show(formatter, before.text).text, before.text);
        }

        const TextEditingValue result = formatter.formatEditUpdate(before, after);
        QCOMPARE(result.text, text);
        // Both ends are compared with one number: the result is a plain cursor even when the old
        // value had a selection or the new one had no cursor.
        QCOMPARE(result.selectionBase, cursor);
        QCOMPARE(result.selectionExtent, cursor);
        // The formatter's own state must agree with the value it returned, since the next edit is
        // worked out from it.
        QCOMPARE(formatter.getMaskedText(), text);
        QCOMPARE(formatter.getUnmaskedText(), unmasked);
    }

    // A field may report one edit twice, or report the value the formatter just gave it.
    void repeatedCall_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<TextEditingValue>("before");
        QTest::addColumn<TextEditingValue>("after");
        // Chooses the old value of the second call: the result of the first call when true, the
        // original old value when false. The new value is the same in both calls.
        QTest::addColumn<bool>("echo");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("unmasked");

        QTest::newRow("date: the same edit twice")
            << dateMask << at("12", 2) << at("123", 3) << false << "12/3" << 4 << "123";
        QTest::newRow("date: the result reported back")
            << dateMask << at("12", 2) << at("123", 3) << true << "12/3" << 4 << "123";
        // Typing 5 after the 9 gives 95123. If the second call inserted it again, the digits would
        // be 955123.
        QTest::newRow("phone: the same digit typed in the middle twice")
            << phoneMask << at("+7 (912) 3", 5) << at("+7 (9512) 3", 6) << false << "+7 (951) 23" << 6 << "95123";
        QTest::newRow("phone: the result of a digit typed in the middle reported back")
            << phoneMask << at("+7 (912) 3", 5) << at("+7 (9512) 3", 6) << true << "+7 (951) 23" << 6 << "95123";
    }

    void repeatedCall()
    {
        QFETCH(QString, mask);
        QFETCH(TextEditingValue, before);
        QFETCH(TextEditingValue, after);
        QFETCH(bool, echo);
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(QString, unmasked);

        MaskTextInputFormatter formatter(mask, digits());
        if (!before.text.isEmpty()) {
            QCOMPARE(show(formatter, before.text).text, before.text);
        }
        const TextEditingValue first = formatter.formatEditUpdate(before, after);
        const TextEditingValue second = formatter.formatEditUpdate(echo ? first : before, after);

        QCOMPARE(second.text, text);
        QCOMPARE(second.selectionBase, cursor);
        QCOMPARE(second.selectionExtent, cursor);
        // The whole values are compared, so the second call may change neither the text nor the
        // selection.
        QVERIFY(second == first);
        QCOMPARE(formatter.getUnmaskedText(), unmasked);
    }

    // "shown" is pasted and must come out unchanged under the first mask. The new mask is given no
    // cursor, and the rows expect it at the end of the new text.
    void updateMask_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<MaskFilter>("filter");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("newMask");
        QTest::addColumn<MaskFilter>("newFilter");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<QString>("unmasked");

        QTest::newRow("PIN to a mask with a literal")
            << pinMask << digits() << "1234" << dateMask << digits() << "12/34" << 5 << "1234";
        // The new mask has six slots for ten digits. The last four are dropped from the unmasked
        // text too, so switching back would not restore them.
        QTest::newRow("phone to a shorter mask keeps the first digits")
            << phoneMask << digits() << "+7 (912) 345-67-89" << "###-###" << digits() << "912-345" << 7 << "912345";
        // Neither digit matches a letter slot, so the unmasked text becomes empty along with the
        // shown one.
        QTest::newRow("a filter that takes none of the characters")
            << pinMask << digits() << "12" << "AAAA" << letters() << "" << 0 << "";
        // The slash belonged to the old mask, so it goes with it and only the digits remain.
        QTest::newRow("to no mask: the unmasked text as it is")
            << dateMask << digits() << "12/34" << "" << digits() << "1234" << 4 << "1234";
    }

    void updateMask()
    {
        QFETCH(QString, mask);
        QFETCH(MaskFilter, filter);
        QFETCH(QString, shown);
        QFETCH(QString, newMask);
        QFETCH(MaskFilter, newFilter);
        QFETCH(QString, text);
        QFETCH(int, cursor);
        QFETCH(QString, unmasked);

        MaskTextInputFormatter formatter(mask, filter);
        QCOMPARE(show(formatter, shown).text, shown);

        const TextEditingValue result = formatter.updateMask(newMask, newFilter);
        QCOMPARE(result.text, text);
        QCOMPARE(result.selectionBase, cursor);
        QCOMPARE(result.selectionExtent, cursor);
        QCOMPARE(formatter.getMaskedText(), text);
        QCOMPARE(formatter.getUnmaskedText(), unmasked);
    }

    void clearEmptiesTheField()
    {
        MaskTextInputFormatter formatter(phoneMask, digits());
        QCOMPARE(show(formatter, "9123").text, QStringLiteral("+7 (912) 3"));

        formatter.clear();
        QCOMPARE(formatter.getMaskedText(), QString());
        QCOMPARE(formatter.getUnmaskedText(), QString());

        // The 5 must take the first slot. Digits surviving clear() would show up around it.
        const TextEditingValue typed = formatter.formatEditUpdate(at("", 0), at("5", 1));
        QCOMPARE(typed.text, QStringLiteral("+7 (5"));
        QCOMPARE(formatter.getUnmaskedText(), QStringLiteral("5"));
    }
};

// The class with Q_OBJECT is declared in a .cpp file, so its generated .moc has to be included
// after it.
GS_TEST_GUILESS_MAIN(TestMaskTextInputFormatter)
#include "test_mask_text_input_formatter.moc"
