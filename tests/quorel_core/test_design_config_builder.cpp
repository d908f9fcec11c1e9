// The design merge as a table: which layer wins, what the debug overrides and the standard
// design switch do, and what the merge logs. No registry: the layers are given.

#include "quorel/services/design_config_builder.h"
#include "rendered_log.h"
#include "test_main.h"

#include <QtTest>

namespace {

// A layer's design from its JSON text; "" for no layer.
std::optional<DesignConfig> layer(const QByteArray &json)
{
    // Only zero bytes of text mean no layer; "{}" would still give a layer that is present but
    // sets nothing. The explicit optional in the second branch gives the conditional a type that
    // std::nullopt converts to.
    return json.isEmpty() ? std::nullopt : std::optional<DesignConfig>(DesignConfig::fromJson(JsonText::parse(json)));
}

// Lets a table cell of "" stand for an override that is not set, as opposed to one set to an empty
// name.
std::optional<QString> textOrNone(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}

// The active preset's name and its colour `key` as "#aarrggbb" ("none" when it has none).
QString presetOf(const DesignConfig &design)
{
    // Basic is the answer for whatever is neither classic nor modern, so a design with an unknown
    // preset name also reads as basic here.
    return design.isClassic() ? QStringLiteral("classic") : design.isModern() ? QStringLiteral("modern") : QStringLiteral("basic");
}

// Reads the colour from the active preset's object only, chosen in the same order as in presetOf.
// That object must be present, since the optional is dereferenced unchecked; the merge is what
// fills it.
QString colorOf(const DesignConfig &design, const QString &key)
{
    std::optional<QColor> color;
    if (design.isClassic()) {
        color = DesignConfigClassic::fromOptional(*design.designConfigClassic).color(key);
    } else if (design.isModern()) {
        color = DesignConfigModern::fromOptional(*design.designConfigModern).color(key);
    } else {
        color = DesignConfigBasic::fromOptional(*design.designConfigBasic).color(key);
    }
    // rgba() packs the colour as 0xAARRGGBB, and padding to eight hex digits keeps the leading
    // zeros of a low alpha. An opaque #111111 gives "#ff111111".
    return color ? QStringLiteral("#%1").arg(color->rgba(), 8, 16, QLatin1Char('0')) : QStringLiteral("none");
}

} // namespace

// Qt Test runs each test slot once per row of the slot with the same name plus _data, so the names
// must stay paired. Q_OBJECT in a .cpp is why the moc output is included at the end.
class TestDesignConfigBuilder : public QObject {
    Q_OBJECT

private slots:
    void layers_data()
    {
        // Rows must stream their values in this order and with these types. A bare "" goes in as a
        // QString, so an empty layer has to be written as QByteArray().
        QTest::addColumn<QByteArray>("build");
        QTest::addColumn<QByteArray>("localization");
        QTest::addColumn<QByteArray>("brand");
        QTest::addColumn<QString>("presetOverride");
        QTest::addColumn<QString>("themeOverride");
        QTest::addColumn<bool>("useDefault");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("color");

        QTest::newRow("no layers: basic over the light palette")
            << QByteArray() << QByteArray() << QByteArray() << "" << "" << false << "basic" << "plain_1" << "#fffefefe";
        // The dark palette shows in basic_1: #fff8f8f8 here, against #ff080808 in the row below
        // that forces the light theme.
        QTest::newRow("the build configuration's preset, classic dark without a theme")
            << QByteArray(R"({"preset":"classic"})") << QByteArray() << QByteArray() << "" << "" << false << "classic" << "basic_1"
            << "#fff8f8f8";
        QTest::newRow("the localization over the build configuration")
            << QByteArray(R"({"preset":"classic"})") << QByteArray(R"({"preset":"modern"})") << QByteArray() << "" << "" << false
            << "modern" << "general" << "#ffff6060";
        QTest::newRow("the brand over the localization")
            << QByteArray(R"({"preset":"modern"})") << QByteArray(R"({"preset":"modern"})") << QByteArray(R"({"preset":"classic"})")
            << "" << "" << false << "classic" << "basic_1" << "#fff8f8f8";
        QTest::newRow("the preset override over every layer")
            << QByteArray(R"({"preset":"classic"})") << QByteArray() << QByteArray(R"({"preset":"classic"})") << "modern" << ""
            << false << "modern" << "general" << "#ffff6060";
        // plain_1 tells the two themes apart: #fffefefe in the light palette, #ff000000 in the
        // dark one.
        QTest::newRow("the theme override over the layer's theme")
            << QByteArray(R"({"preset":"basic","color_theme":"light"})") << QByteArray() << QByteArray() << "" << "dark" << false
            << "basic" << "plain_1" << "#ff000000";
        // The brand's object has no plain_1, so the palette's #fffefefe comes back. A key-by-key
        // merge would let the build's value through as #ff222222.
        QTest::newRow("a higher layer's preset object replaces a lower one whole")
            << QByteArray("{\"design_config_basic\":{\"plain_1\":\"#222222\"}}") << QByteArray()
            << QByteArray("{\"design_config_basic\":{\"general\":\"#111111\"}}") << "" << "" << false << "basic" << "plain_1"
            << "#fffefefe";
        QTest::newRow("the higher layer's own key")
            << QByteArray("{\"design_config_basic\":{\"plain_1\":\"#222222\"}}") << QByteArray()
            << QByteArray("{\"design_config_basic\":{\"general\":\"#111111\"}}") << "" << "" << false << "basic" << "general"
            << "#ff111111";
        // All three layers ask for classic, yet the result equals that of the row with no layers.
        QTest::newRow("the standard design ignores every layer")
            << QByteArray(R"({"preset":"classic"})") << QByteArray(R"({"preset":"classic"})") << QByteArray(R"({"preset":"classic"})")
            << "" << "" << true << "basic" << "plain_1" << "#fffefefe";
        QTest::newRow("the standard design keeps the overrides")
            << QByteArray(R"({"preset":"basic"})") << QByteArray() << QByteArray() << "classic" << "light" << true << "classic"
            << "basic_1" << "#ff080808";
        // The preset column alone can't prove the fallback, as presetOf calls any unknown name
        // basic. The colour does: an applied overlay would give #ff654321.
        QTest::newRow("an unknown preset renders as basic without overlays")
            << QByteArray("{\"preset\":\"retro\",\"color_styles\":{\"general\":\"#654321\"}}") << QByteArray() << QByteArray() << "" << ""
            << false << "basic" << "general" << "#ffff1e1e";
    }

    void layers()
    {
        QFETCH(QByteArray, build);
        QFETCH(QByteArray, localization);
        QFETCH(QByteArray, brand);
        QFETCH(QString, presetOverride);
        QFETCH(QString, themeOverride);
        QFETCH(bool, useDefault);
        QFETCH(QString, key);

        DesignConfigBuilder::Layers layers;
        layers.build = layer(build);
        layers.localization = layer(localization);
        layers.brand = layer(brand);
        layers.preset = textOrNone(presetOverride);
        layers.colorTheme = textOrNone(themeOverride);
        layers.useDefaultConfig = useDefault;
        layers.languageCode = QStringLiteral("ru");
        // Runs both steps, merge and then finish, and drops the merge's log, which mergeLog checks
        // on its own.
        const DesignConfig design = DesignConfigBuilder::finish(DesignConfigBuilder::merge(layers).design);
        // QTEST compares with the named column of the current row, which is why preset and color
        // are not fetched above. A wrong preset ends the row before its colour is looked up.
        QTEST(presetOf(design), "preset");
        QTEST(colorOf(design, key), "color");
        // Every preset is full after the merge.
        QVERIFY(design.designConfigBasic->isComplete());
        QVERIFY(design.designConfigClassic->isComplete());
        QVERIFY(design.designConfigModern->isComplete());
    }

    void mergeLog_data()
    {
        QTest::addColumn<QByteArray>("build");
        QTest::addColumn<QString>("languageCode");
        QTest::addColumn<QStringList>("log");
        QTest::newRow("no overrides: one line per preset")
            << QByteArray() << "ru" << QStringList{"I languageCode[ru]", "I overrides[{}]", "I overrides[{}]", "I overrides[{}]"};
        QTest::newRow("another language's entry does not apply")
            << QByteArray(R"({"design_config_classic":{"languages":{"en":{"small":{"font_family":"English"}}}}})") << "ru"
            << QStringList{"I languageCode[ru]", "I overrides[{}]", "I overrides[{}]", "I overrides[{}]"};
        // The entry sets font_family alone, but the log shows the whole style with the unset
        // fields as null. The second overrides line is the classic one, and its replacement line
        // comes before the next preset's. The expected text, spaces included, must match the
        // logged text exactly.
        QTest::newRow("the entry of the language, replacing a key the preset lacks")
            << QByteArray(R"({"design_config_classic":{"languages":{"en":{"small":{"font_family":"English"}}}}})") << "en"
            << QStringList{"I languageCode[en]", "I overrides[{}]",
                           R"(I overrides[{"small":{"size":null,"height":null,"font_family":"English","letter_spacing":null}}])",
                           R"(I Замена key[small]     [null] -> [{"size":null,"height":null,"font_family":"English","letter_spacing":null}])",
                           "I overrides[{}]"};
    }

    void mergeLog()
    {
        QFETCH(QByteArray, build);
        QFETCH(QString, languageCode);
        QFETCH(QStringList, log);
        DesignConfigBuilder::Layers layers;
        layers.build = layer(build);
        layers.languageCode = languageCode;
        // Compares the number of lines and their order as well as the text. Only the merge runs
        // here, without finish.
        QCOMPARE(renderedLog(DesignConfigBuilder::merge(layers).log), log);
    }
};

GS_TEST_GUILESS_MAIN(TestDesignConfigBuilder)
#include "test_design_config_builder.moc"
