/*
 * Checks the markup of promotion and dish names through tables of input and expected result. The
 * steps are tested apart, with prepareText removing hidden text and splitByPromocode and
 * splitByColors cutting a list of pieces in place, and then together through
 * Promotion::getNameTextItems, which also limits the lines. Lists of pieces are compared as
 * "kind:text" strings, which describe and items convert to and from.
 */
#include "quorel/tools/tools_rich_text.h"
#include "core/models/app_context/promotion.h"
#include "test_main.h"

#include <QtTest>

// Pieces are written as "kind:text" so that a table row reads like the result.
namespace {
// The third field of a TextItem is left out, so rows compared in this form say nothing about it.
QStringList describe(const TextItems &items)
{
    QStringList result;
    for (const TextItem &item : items) {
        result.append(TextItemTypes::name(item.type) + QLatin1Char(':') + item.text);
    }
    return result;
}

// The reverse of describe. A kind that is not found leaves the piece as text, so a misspelt kind
// in an input row does not fail here.
TextItems items(const QStringList &described)
{
    TextItems result;
    for (const QString &piece : described) {
        // The first colon separates, so the text may hold more of them: "text:a:b" gives the kind
        // "text" and the text "a:b".
        const qsizetype colon = piece.indexOf(QLatin1Char(':'));
        const QString kind = piece.left(colon);
        TextItemType type = TextItemType::text;
        // Relies on hint being the last kind and on the values running from 0 without gaps. A kind
        // added after hint would not be found and would be read as text.
        for (int i = 0; i <= int(TextItemType::hint); ++i) {
            if (TextItemTypes::name(TextItemType(i)) == kind) {
                type = TextItemType(i);
            }
        }
        result.append(TextItem{piece.mid(colon + 1), type, QString()});
    }
    return result;
}
} // namespace

// Qt runs a test once for each row of the function with the same name plus _data. QFETCH and QTEST
// find a column by its name, so the names must match in both functions.
class TestRichTextMarkup : public QObject {
    Q_OBJECT

private slots:
    void prepareText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << u"Скидка"_qs << u"Скидка"_qs;
        // The cut runs from the first tag to the last, so the C between two hidden parts goes too.
        // The blanks outside the tags stay, which leaves two between A and E.
        QTest::newRow("everything from the first to the last hide")
            << u"A !hide!B!hide! C !hide!D!hide! E"_qs << u"A  E"_qs;
        QTest::newRow("hidden text across a line break") << u"A !hide!B\nC!hide! D"_qs << u"A  D"_qs;
        QTest::newRow("line breaks are kept") << u"A\nB"_qs << u"A\nB"_qs;
        // The input holds a backslash and the letter n as two characters; the result holds one
        // line break in their place.
        QTest::newRow("backslash-n becomes a line break") << u"A\\nB"_qs << u"A\nB"_qs;
        QTest::newRow("hide is case-sensitive") << u"A !HIDE!B!HIDE! C"_qs << u"A !HIDE!B!HIDE! C"_qs;
        // Hiding needs a pair of tags. With one alone nothing is cut and the tag remains visible.
        QTest::newRow("a single hide tag stays") << u"A !hide! B"_qs << u"A !hide! B"_qs;
        QTest::newRow("empty") << QString() << QString();
    }

    void prepareText()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const TextItems result = ToolsRichText::prepareText(text);
        // Holds for the empty text too: the result is one empty piece, not an empty list.
        QCOMPARE(result.size(), 1);
        QCOMPARE(result.first(), (TextItem{expected, TextItemType::text, QString()}));
    }

    void splits_data()
    {
        QTest::addColumn<QStringList>("input");
        QTest::addColumn<QStringList>("expected");
        // The tags disappear, while the blanks next to them stay with the neighbouring text
        // pieces.
        QTest::newRow("one colour span") << QStringList{u"text:Скидка @GENERAL@20%@GENERAL@ на пиццу"_qs}
                                         << QStringList{u"text:Скидка "_qs, u"general:20%"_qs, u"text: на пиццу"_qs};
        QTest::newRow("tags in lower case") << QStringList{u"text:Скидка @general@20%@general@"_qs}
                                            << QStringList{u"text:Скидка "_qs, u"general:20%"_qs};
        QTest::newRow("tags in mixed case") << QStringList{u"text:@Green@да@gReEn@"_qs}
                                            << QStringList{u"green:да"_qs};
        QTest::newRow("an unclosed tag colours the rest") << QStringList{u"text:Скидка @GREEN@на всё"_qs}
                                                          << QStringList{u"text:Скидка "_qs, u"green:на всё"_qs};
        QTest::newRow("a promo code") << QStringList{u"text:Код !code!ABC!code! сегодня"_qs}
                                      << QStringList{u"text:Код "_qs, u"promocode:ABC"_qs, u"text: сегодня"_qs};
        // The code is cut out first and is then no longer a text piece, so the colour step leaves
        // the tags inside it alone.
        QTest::newRow("a colour tag inside a promo code stays")
            << QStringList{u"text:!code!@GREEN@A@GREEN@!code!"_qs} << QStringList{u"promocode:@GREEN@A@GREEN@"_qs};
        // Once the outer span has become a general piece it is not split again, so the green tags
        // remain as characters in its text.
        QTest::newRow("one colour inside another: the inner tag stays")
            << QStringList{u"text:@GENERAL@a @GREEN@b@GREEN@ c@GENERAL@"_qs}
            << QStringList{u"general:a @GREEN@b@GREEN@ c"_qs};
        // Whichever colour is cut first, the pieces keep their order in the text: green stands
        // before plain_1 here, although plain_1 is the first colour of the list.
        QTest::newRow("colours split in the order of the colour list")
            << QStringList{u"text:@GREEN@a@GREEN@ и @PLAIN_1@b@PLAIN_1@"_qs}
            << QStringList{u"green:a"_qs, u"text: и "_qs, u"plain_1:b"_qs};
        QTest::newRow("several spans of one colour") << QStringList{u"text:@ERROR@a@ERROR@-@ERROR@b@ERROR@"_qs}
                                                     << QStringList{u"error:a"_qs, u"text:-"_qs, u"error:b"_qs};
        // The closing tag of one span touches the opening tag of the next, and no empty text piece
        // appears between them.
        QTest::newRow("V2 tags are their own kinds")
            << QStringList{u"text:@GENERAL_V2@a@GENERAL_V2@@SECONDARY_V2@b@SECONDARY_V2@"_qs}
            << QStringList{u"generalV2:a"_qs, u"secondaryV2:b"_qs};
        QTest::newRow("pieces of other kinds are never split") << QStringList{u"general:@GREEN@a@GREEN@"_qs}
                                                                << QStringList{u"general:@GREEN@a@GREEN@"_qs};
        // What happens to an empty span depends on what stands before it. At the start of the text
        // its tags stay as written, with or without text after them; between two texts the tags
        // vanish and the texts remain two pieces.
        QTest::newRow("an empty span stays as written") << QStringList{u"text:@GREEN@@GREEN@"_qs}
                                                        << QStringList{u"text:@GREEN@@GREEN@"_qs};
        QTest::newRow("an empty span before text stays as written")
            << QStringList{u"text:@GREEN@@GREEN@Скидка"_qs} << QStringList{u"text:@GREEN@@GREEN@Скидка"_qs};
        QTest::newRow("an empty span between texts is dropped")
            << QStringList{u"text:Скидка @GREEN@@GREEN@ дня"_qs} << QStringList{u"text:Скидка "_qs, u"text: дня"_qs};
        // An unclosed tag colours what follows it. Here nothing follows, so the tag is kept as
        // plain characters.
        QTest::newRow("an unclosed tag at the end stays as written") << QStringList{u"text:Скидка @GREEN@"_qs}
                                                                     << QStringList{u"text:Скидка @GREEN@"_qs};
        QTest::newRow("an unclosed tag at the start colours everything") << QStringList{u"text:@GREEN@Скидка"_qs}
                                                                         << QStringList{u"green:Скидка"_qs};
        QTest::newRow("a lone tag stays as written") << QStringList{u"text:@GREEN@"_qs}
                                                     << QStringList{u"text:@GREEN@"_qs};
        QTest::newRow("an unclosed promo code") << QStringList{u"text:Код !code!ABC"_qs}
                                                << QStringList{u"text:Код "_qs, u"promocode:ABC"_qs};
        // These twelve tags and the six used in the rows above (PLAIN_1, GENERAL, GREEN, ERROR and
        // the two V2 tags) make up the 18 colours that colourKindsInTagOrder counts. A new colour
        // needs a row of its own.
        QTest::newRow("every tag") << QStringList{u"text:@PLAIN_2@1@PLAIN_2@@BASIC_1@2@BASIC_1@@BASIC_2@3@BASIC_2@"
                                                  "@BASIC_3@4@BASIC_3@@DARK_1@5@DARK_1@@DARK_2@6@DARK_2@"
                                                  "@SUPERDARK@7@SUPERDARK@@LIGHT@8@LIGHT@@SECONDARY@9@SECONDARY@"
                                                  "@TERTIARY@10@TERTIARY@@SUCCESS@11@SUCCESS@@HINT@12@HINT@"_qs}
                                   << QStringList{u"plain_2:1"_qs,  u"basic_1:2"_qs,   u"basic_2:3"_qs,
                                                  u"basic_3:4"_qs,  u"dark_1:5"_qs,    u"dark_2:6"_qs,
                                                  u"superdark:7"_qs, u"light:8"_qs,    u"secondary:9"_qs,
                                                  u"tertiary:10"_qs, u"success:11"_qs, u"hint:12"_qs};
        QTest::newRow("no tags") << QStringList{u"text:Скидка"_qs} << QStringList{u"text:Скидка"_qs};
    }

    void splits()
    {
        QFETCH(QStringList, input);
        TextItems pieces = items(input);
        // Promo codes go first. In the other order a colour tag inside a code would be cut out of
        // it, against the row "a colour tag inside a promo code stays".
        ToolsRichText::splitByPromocode(pieces);
        ToolsRichText::splitByColors(pieces);
        QTEST(describe(pieces), "expected");
    }

    void nameTextItems_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("maxLines");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("colour span") << u"Скидка @GENERAL@20%@GENERAL@ на пиццу"_qs << 3
                                     << QStringList{u"text:Скидка "_qs, u"general:20%"_qs, u"text: на пиццу"_qs};
        // The line break is inserted after the blank that follows the code, so the next piece
        // starts with a blank and then the break.
        QTest::newRow("a leading promo code gets its own line") << u"!code!ABC!code! Скидка"_qs << 3
                                                                << QStringList{u"promocode:ABC"_qs, u"text: \nСкидка"_qs};
        // The empty code leaves neither a piece nor the line break that a leading code would get.
        QTest::newRow("an empty promo code is removed") << u"!code!!code!Скидка"_qs << 3
                                                        << QStringList{u"text:Скидка"_qs};
        // The no-break space U+00A0 counts as a blank here and is trimmed with the ordinary ones.
        QTest::newRow("the start is trimmed") << u"  \u00A0Скидка"_qs << 3 << QStringList{u"text:Скидка"_qs};
        QTest::newRow("slash-n is a line break") << u"Скидка/nна пиццу"_qs << 3
                                                 << QStringList{u"text:Скидка\nна пиццу"_qs};
        QTest::newRow("backslash-n is a line break") << u"Скидка\\nна пиццу"_qs << 3
                                                     << QStringList{u"text:Скидка\nна пиццу"_qs};
        // The limit works on the raw name. Of the lines A, B and @GREEN@C@GREEN@ the first two
        // stay, so the green span is gone before tags are looked for.
        QTest::newRow("a third line is dropped before parsing") << u"A\\nB/n@GREEN@C@GREEN@"_qs << 2
                                                                << QStringList{u"text:A\nB"_qs};
        // The limit of 2 keeps B and C. The break added after the code comes on top of that, so
        // the result takes three lines.
        QTest::newRow("a leading promo code's line does not count")
            << u"!code!A!code! B\\nC\\nD"_qs << 2 << QStringList{u"promocode:A"_qs, u"text: \nB\nC"_qs};
        // The cut leaves "@GREEN@A" without its closing tag, and an unclosed tag colours the rest,
        // so A is still green.
        QTest::newRow("a line limit cuts an open span") << u"@GREEN@A\nB@GREEN@"_qs << 1 << QStringList{u"green:A"_qs};
        // A limit of 0 means no limit, not an empty name.
        QTest::newRow("no line limit") << u"A\nB\nC\nD"_qs << 0 << QStringList{u"text:A\nB\nC\nD"_qs};
        // Both codes are followed by a blank, yet just the second one gets the break, so the codes
        // and the word between them share a line.
        QTest::newRow("the break goes after the last code followed by a blank")
            << u"!code!A!code! и !code!B!code! Скидка"_qs << 3
            << QStringList{u"promocode:A"_qs, u"text: и "_qs, u"promocode:B"_qs, u"text: \nСкидка"_qs};
        // Capitals work for the code tag, unlike for the hide tag in prepareText.
        QTest::newRow("a promo code in capitals") << u"!CODE!ABC!CODE! Скидка"_qs << 3
                                                  << QStringList{u"promocode:ABC"_qs, u"text: \nСкидка"_qs};
        QTest::newRow("hidden text") << u"A !hide!B!hide! C !hide!D!hide! E"_qs << 3 << QStringList{u"text:A  E"_qs};
        QTest::newRow("empty name") << QString() << 3 << QStringList{};
    }

    void nameTextItems()
    {
        QFETCH(QString, name);
        QFETCH(int, maxLines);
        Promotion promotion;
        promotion.name = name;
        QStringList described = describe(promotion.getNameTextItems(maxLines));
        // An empty name gives one empty text piece.
        described.removeAll(u"text:"_qs);
        QTEST(described, "expected");
    }

    void textItemText()
    {
        const TextItem item{u"20%"_qs, TextItemType::generalV2, QString()};
        QCOMPARE(item.toString(), u"TextItem(text[20%] type[generalV2] args[])"_qs);
    }

    void colourKindsInTagOrder()
    {
        // The order is part of the contract, because splitByColors goes through the colours in
        // this order.
        const QList<TextItemType> &colors = TextItemTypes::colors();
        QCOMPARE(colors.size(), 18);
        QCOMPARE(colors.first(), TextItemType::plain_1);
        QCOMPARE(colors.last(), TextItemType::hint);
        // A promo code has markup of its own but is not a colour.
        QVERIFY(!TextItemTypes::isColor(TextItemType::promocode));
        QCOMPARE(TextItemTypes::tag(TextItemType::secondaryV2), std::optional(u"@SECONDARY_V2@"_qs));
        // A kind without a tag gives no value, so a caller has to check before using the result.
        QCOMPARE(TextItemTypes::tag(TextItemType::url), std::nullopt);
    }

    void prepareDishName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // Both blanks, the one between the digit groups and the one before the sign, become
        // no-break spaces, so the price cannot be torn apart at a line end.
        QTest::newRow("two groups") << u"2 500 ₽"_qs << u"2\u00A0500\u00A0₽"_qs;
        QTest::newRow("one group") << u"500 ₽"_qs << u"500\u00A0₽"_qs;
        QTest::newRow("inside a name") << u"Сет от 1 200 ₽ на двоих"_qs << u"Сет от 1\u00A0200\u00A0₽ на двоих"_qs;
        // The blank between the word and the 1 stays ordinary. Just blanks inside a price are
        // replaced, so the line can still break before it.
        QTest::newRow("two prices") << u"100 ₽ или 1 100 ₽"_qs << u"100\u00A0₽ или 1\u00A0100\u00A0₽"_qs;
        QTest::newRow("numbers without the sign are left alone") << u"Пицца 30 см"_qs << u"Пицца 30 см"_qs;
        QTest::newRow("no blank before the sign") << u"500₽"_qs << u"500₽"_qs;
    }

    void prepareDishName()
    {
        QFETCH(QString, name);
        QTEST(ToolsRichText::prepareDishName(name), "expected");
    }
};

GS_TEST_GUILESS_MAIN(TestRichTextMarkup)
#include "test_rich_text_markup.moc"
