/*
 * Checks how pieces of text get their colours: which design key a kind's band uses in a preset,
 * which colour that gives in the active design, and the spans buildSpans makes from a list of
 * pieces. The active design is not a parameter of these calls, so each test applies a preset or a
 * build config before it asks. A span keeps its text colour apart from its band colour, and
 * toVariantMap turns it into a map for QML.
 */
#include "quorel/tools/tools_rich_text.h"
#include "core/models/app_context/promotion.h"
#include "design_fixture.h"
#include "test_support.h"
#include "test_main.h"

#include <QtTest>

class TestRichTextSpans : public QObject {
    Q_OBJECT

private slots:
    // Where the presets differ; a kind that is not a colour never gets a band.
    void bandColorKey_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<TextItemType>("type");
        // An empty key stands for no band; the test turns a missing value into an empty string to
        // compare the two.
        QTest::addColumn<QString>("key");
        QTest::newRow("basic general") << "basic" << TextItemType::general << "general";
        QTest::newRow("basic plain_2") << "basic" << TextItemType::plain_2 << "plain_2";
        // The key is not the name of the kind: generalV2 is looked up as "general_v2".
        QTest::newRow("basic generalV2") << "basic" << TextItemType::generalV2 << "general_v2";
        QTest::newRow("basic secondaryV2") << "basic" << TextItemType::secondaryV2 << "secondary_v2";
        QTest::newRow("basic light") << "basic" << TextItemType::light << "light";
        QTest::newRow("basic dark_2: none") << "basic" << TextItemType::dark_2 << "";
        QTest::newRow("basic tertiary: none") << "basic" << TextItemType::tertiary << "";
        QTest::newRow("basic hint: none") << "basic" << TextItemType::hint << "";
        QTest::newRow("classic dark_2") << "classic" << TextItemType::dark_2 << "dark_2";
        QTest::newRow("classic hint") << "classic" << TextItemType::hint << "hint";
        QTest::newRow("classic superdark") << "classic" << TextItemType::superdark << "superdark";
        QTest::newRow("classic plain_2: none") << "classic" << TextItemType::plain_2 << "";
        QTest::newRow("classic green: none") << "classic" << TextItemType::green << "";
        QTest::newRow("classic generalV2: none") << "classic" << TextItemType::generalV2 << "";
        QTest::newRow("modern green") << "modern" << TextItemType::green << "green";
        QTest::newRow("modern tertiary") << "modern" << TextItemType::tertiary << "tertiary";
        QTest::newRow("modern superdark: none") << "modern" << TextItemType::superdark << "";
        QTest::newRow("modern light: none") << "modern" << TextItemType::light << "";
        QTest::newRow("modern secondaryV2: none") << "modern" << TextItemType::secondaryV2 << "";
        // generalV2 tells the presets apart: it has a band in basic and none in classic or modern,
        // so this key shows that the unknown name was treated as basic.
        QTest::newRow("an unknown preset is basic") << "festive" << TextItemType::generalV2 << "general_v2";
        QTest::newRow("text: none") << "basic" << TextItemType::text << "";
        QTest::newRow("promocode: none") << "classic" << TextItemType::promocode << "";
    }

    void bandColorKey()
    {
        QFETCH(QString, preset);
        QFETCH(TextItemType, type);
        QFETCH(QString, key);
        TestEnvironment env;
        applyPreset(qPrintable(preset));
        QCOMPARE(ToolsRichText::bandColorKey(type).value_or(QString()), key);
    }

    void bandColorOfTheActiveDesign_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<TextItemType>("type");
        QTest::addColumn<QColor>("color");
        QTest::newRow("basic light general") << R"({"preset":"basic"})" << TextItemType::general << QColor(0xFF1E1E);
        // The same kind and preset as in the row above; the theme alone changes the colour.
        QTest::newRow("basic dark general") << R"({"preset":"basic","color_theme":"dark"})" << TextItemType::general
                                            << QColor(0xFF4040);
        QTest::newRow("classic general") << R"({"preset":"classic"})" << TextItemType::general << QColor(0xD1B155);
        QTest::newRow("modern tertiary") << R"({"preset":"modern"})" << TextItemType::tertiary << QColor(0xFFEEB1);
        // The section is named after the preset, and its colour replaces the preset's own green.
        QTest::newRow("a configured colour") << R"({"preset":"basic","design_config_basic":{"green":"#123456"}})"
                                             << TextItemType::green << QColor(0x123456);
        // light has no key in the modern preset, as the table above shows. The colour is then
        // transparent, so a caller always gets one it can draw with.
        QTest::newRow("no band is transparent") << R"({"preset":"modern"})" << TextItemType::light
                                                << QColor(Qt::transparent);
    }

    void bandColorOfTheActiveDesign()
    {
        QFETCH(QString, design);
        QFETCH(TextItemType, type);
        TestEnvironment env;
        applyBuildConfig(JsonText::parse(design));
        QTEST(ToolsRichText::bandColor(type), "color");
    }

    void spansOfAPromotionName()
    {
        TestEnvironment env;
        applyPreset("basic");
        Promotion promotion;
        // The code is in lower case on purpose: the last argument of buildSpans asks for capitals,
        // and "ABC" below shows that codes are raised too.
        promotion.name = u"!code!abc!code! Скидка @GENERAL@20%@GENERAL@"_qs;
        // A colour unlike the design's, so that a span that took the base can be told from one
        // that took "general".
        const QColor base(0x101010);
        const QList<TextSpan> spans = ToolsRichText::buildSpans(promotion.getNameTextItems(3), base, true);
        QCOMPARE(spans.size(), 3);
        // The promo code in the design's "general"; no band.
        QCOMPARE(spans[0].text, u"ABC"_qs);
        QCOMPARE(spans[0].color, QColor(0xFF1E1E));
        QCOMPARE(spans[0].bandColor, QColor(Qt::transparent));
        // The line break comes from getNameTextItems, which puts a leading promo code on its own
        // line; buildSpans keeps it.
        QCOMPARE(spans[1].text, u" \nСКИДКА "_qs);
        QCOMPARE(spans[1].color, base);
        // A colour piece keeps the base text colour; its colour is the band.
        QCOMPARE(spans[2].text, u"20%"_qs);
        QCOMPARE(spans[2].type, TextItemType::general);
        QCOMPARE(spans[2].color, base);
        QCOMPARE(spans[2].bandColor, QColor(0xFF1E1E));
    }

    void spanDetails()
    {
        TestEnvironment env;
        applyPreset("classic");
        // For an email or url piece the third field holds the target, while the first is the text
        // that is shown.
        const TextItems items{{u"Скидка"_qs, TextItemType::text, {}},
                              {u"sale"_qs, TextItemType::email, u"shop@example.org"_qs},
                              {u"site"_qs, TextItemType::url, u"https://example.org"_qs},
                              {u"важно"_qs, TextItemType::accent, {}}};
        const QList<TextSpan> spans = ToolsRichText::buildSpans(items, std::nullopt, false);
        // Without a base colour the text is white; the flag off keeps the case.
        QCOMPARE(spans[0], (TextSpan{u"Скидка"_qs, QColor(Qt::white), TextItemType::text, QColor(Qt::transparent), false, {}}));
        // The address gets the "mailto:" prefix here, whereas the url below is passed on as it
        // stands. The colour is the classic preset's "general", and the band stays transparent.
        QCOMPARE(spans[1], (TextSpan{u"sale"_qs, QColor(0xD1B155), TextItemType::email, QColor(Qt::transparent), true,
                                     u"mailto:shop@example.org"_qs}));
        QCOMPARE(spans[2].link, u"https://example.org"_qs);
        QVERIFY(spans[2].clickable);
        // An accent piece shares the colour of the links but leads nowhere, so the colour alone
        // does not tell whether a span can be clicked.
        QCOMPARE(spans[3].color, QColor(0xD1B155));
        QVERIFY(!spans[3].clickable);

        const QVariantMap forQml = spans[1].toVariantMap();
        QCOMPARE(forQml.value(u"text"_qs).toString(), u"sale"_qs);
        // The kind goes to QML as its name, not as a number, so QML code that compares it depends
        // on the spelling in TextItemTypes.
        QCOMPARE(forQml.value(u"type"_qs).toString(), u"email"_qs);
        QCOMPARE(forQml.value(u"color"_qs).value<QColor>(), QColor(0xD1B155));
        QCOMPARE(forQml.value(u"link"_qs).toString(), u"mailto:shop@example.org"_qs);
    }
};

GS_TEST_GUILESS_MAIN(TestRichTextSpans)
#include "test_rich_text_spans.moc"
