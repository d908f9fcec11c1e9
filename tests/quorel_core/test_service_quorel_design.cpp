/*
 * Builds designs from build configuration JSON and checks the merged result: colours, text styles,
 * language overrides, debug overrides and scaling. Apart from mergeMaps, the tests create an
 * environment, register the design services and then fetch the service from the registry, in that
 * order. applyDesign passes a design in as build configuration, which makes the service rebuild
 * its presets; the tests then read the active preset through the service or a preset object
 * directly. Layers are merged by priority, so many cases differ just in which layer supplies one
 * value.
 */
#include "quorel/models/quorel_events.h"
#include "design_services.h"
#include "quorel_test_json.h"
#include "support/storage/tools_storage.h"
#include "test_support.h"
#include "test_main.h"

#include <QCoro/QCoroTask>
#include <QSignalSpy>
#include <QtTest>

using quorel_test::parse;

namespace {

// Asks the registry at each call, so registerDesignServices must have run before. Where a test has
// a local variable of the same name, it calls ::design().
std::shared_ptr<ServiceQuorelDesign> design()
{
    return di::get<ServiceQuorelDesign>();
}

} // namespace

class TestServiceQuorelDesign : public QObject {
    Q_OBJECT

private slots:
    // Before any build configuration: basic with the plain built-in colours.
    void registeredDefault()
    {
        TestEnvironment env;
        registerDesignServices();
        // Comparing the JSON forms checks all serialised values at once, not just the ones picked
        // out below.
        QCOMPARE(design()->designConfig().toJson(), defaultDesignConfig().toJson());
        QVERIFY(design()->isBasic());
        QVERIFY(design()->isLight());
        // This white belongs to the built-in design. Once a build configuration is merged, even an
        // empty one, the light palette gives #fffefefe for the same key, as the first row of
        // mergedDesign shows.
        QCOMPARE(activeColor(QStringLiteral("plain_1")), QStringLiteral("#ffffffff"));
        QCOMPARE(design()->basicConfig().styleSmall12().fontFamily, QStringLiteral("Pragmatica"));
        QCOMPARE(design()->dividerSize(), 1.0);
    }

    // One value of the active preset after a rebuild, for designs of the build configuration.
    void mergedDesign_data()
    {
        // Colours are compared as #aarrggbb text with alpha in front, so a configured #123456 is
        // expected as #ff123456.
        QTest::addColumn<QByteArray>("design");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("color");
        QTest::addColumn<bool>("dark");

        QTest::newRow("empty design: basic light palette") << QByteArray("{}") << "basic" << "plain_1" << "#fffefefe" << false;
        // Without color_theme the preset decides the palette: classic is dark, while basic and
        // modern are light.
        QTest::newRow("classic without theme: dark palette") << QByteArray(R"({"preset":"classic"})") << "classic" << "basic_1"
                                                             << "#fff8f8f8" << true;
        QTest::newRow("classic light") << QByteArray(R"({"preset":"classic","color_theme":"light"})") << "classic" << "basic_1"
                                       << "#ff080808" << false;
        QTest::newRow("basic dark") << QByteArray(R"({"preset":"basic","color_theme":"dark"})") << "basic" << "plain_1"
                                    << "#ff000000" << true;
        QTest::newRow("modern without theme: light palette") << QByteArray(R"({"preset":"modern"})") << "modern" << "general"
                                                             << "#ffff6060" << false;
        QTest::newRow("modern dark") << QByteArray(R"({"preset":"modern","color_theme":"dark"})") << "modern" << "secondary"
                                     << "#ffcb552a" << true;
        // The palette only fills gaps: general comes from design_config_basic, while plain_1 in
        // the next row, which the design leaves out, still comes from the light palette.
        QTest::newRow("configured key wins over the palette")
            << QByteArray("{\"preset\":\"basic\",\"design_config_basic\":{\"general\":\"#123456\"}}") << "basic" << "general"
            << "#ff123456" << false;
        QTest::newRow("other keys keep the palette")
            << QByteArray("{\"preset\":\"basic\",\"design_config_basic\":{\"general\":\"#123456\"}}") << "basic" << "plain_1"
            << "#fffefefe" << false;
        // Three layers could supply general here: color_styles gives #654321, the preset #123456
        // and the palette its own value. The colour style has the highest priority.
        QTest::newRow("colour styles over the preset")
            << QByteArray("{\"preset\":\"basic\",\"design_config_basic\":{\"general\":\"#123456\"},\"color_styles\":{\"general\":\"#654321\"}}")
            << "basic" << "general" << "#ff654321" << false;
        // The modern preset doesn't gain a colour through color_styles: asked for light, it still
        // answers "none".
        QTest::newRow("colour styles reach the active preset only")
            << QByteArray("{\"preset\":\"modern\",\"color_styles\":{\"light\":\"#654321\"}}") << "modern" << "light" << "none" << false;
        // An unknown name falls back to basic, also in presetName(). The colour style is ignored
        // in this case, so general keeps the palette's #ffff1e1e instead of #654321.
        QTest::newRow("unknown preset renders as basic, without overlays")
            << QByteArray("{\"preset\":\"retro\",\"color_styles\":{\"general\":\"#654321\"}}") << "basic" << "general" << "#ffff1e1e"
            << false;
        QTest::newRow("theme from the design, classic")
            << QByteArray("{\"preset\":\"classic\",\"color_theme\":\"dark\",\"design_config_classic\":{\"hint\":\"#000001\"}}") << "classic"
            << "hint" << "#ff000001" << true;
    }

    void mergedDesign()
    {
        // The preset and color columns aren't fetched here because QTEST reads the expected value
        // from the row by itself.
        QFETCH(QByteArray, design);
        QFETCH(QString, key);
        QFETCH(bool, dark);
        TestEnvironment env;
        registerDesignServices();
        applyDesign(design);
        QTEST(::design()->presetName(), "preset");
        QTEST(activeColor(key), "color");
        QCOMPARE(::design()->isDark(), dark);
        QCOMPARE(::design()->isLight(), !dark);
    }

    void everyPresetIsFullAfterARebuild()
    {
        TestEnvironment env;
        registerDesignServices();
        // Modern is active and classic sets a single colour, so nearly everything checked below
        // has to be filled in by the merge.
        applyDesign("{\"preset\":\"modern\",\"design_config_classic\":{\"general\":\"#010101\"}}");
        const DesignConfig &config = design()->designConfig();
        QVERIFY(config.designConfigBasic->isComplete());
        QVERIFY(config.designConfigClassic->isComplete());
        QVERIFY(config.designConfigModern->isComplete());
        // The inactive presets are themed too (no theme: classic dark).
        QCOMPARE(design()->classicConfig().colorGeneralD1B155(), QColor(0x01, 0x01, 0x01));
        // The accessor names end in a colour, but the value comes from the merged palette:
        // colorPlainFFFFFF() below returns FEFEFE, and the general colour above returns the
        // configured 010101.
        QCOMPARE(design()->classicConfig().colorBasicF8F8F8(), QColor(0xF8, 0xF8, 0xF8));
        QCOMPARE(design()->basicConfig().colorPlainFFFFFF(), QColor(0xFE, 0xFE, 0xFE));
    }

    void fontStyles_data()
    {
        // The title column is the font family expected in the classic preset, whichever preset is
        // active. Font styles change the active preset, so with basic active classic keeps its own
        // family.
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("title");
        QTest::newRow("classic active: title changed") << "classic" << "Brand Serif";
        QTest::newRow("basic active: classic title untouched") << "basic" << "Helsa Display";
    }

    void fontStyles()
    {
        QFETCH(QString, preset);
        TestEnvironment env;
        registerDesignServices();
        applyDesign(QStringLiteral(R"({"preset":"%1","font_styles":{"title":{"font_family":"Brand Serif","size":72}}})")
                        .arg(preset)
                        .toUtf8());
        QTEST(design()->classicConfig().styleTitle70().fontFamily, "title");
        // Basic has no title style, and the font_styles entry doesn't give it one, even in the row
        // where basic is the active preset.
        QVERIFY(!design()->basicConfig().textStyle(u"title").has_value());
    }

    void russianOverridesReplaceWholeStyles()
    {
        TestEnvironment env;
        registerDesignServices();
        // The Russian entry replaces small as a whole and isn't merged field by field: size 12
        // becomes 13, and the weight of 450 is gone because the override names none. The English
        // entry must have no effect, so big keeps its default family.
        applyDesign(R"({"preset":"basic","design_config_basic":{"small":{"font_family":"Latin Sans","size":12,"weight":450},
            "languages":{"ru":{"small":{"font_family":"Cyrillic Sans","size":13}},"en":{"big":{"font_family":"English"}}}}})");
        const TextStyle small = design()->basicConfig().styleSmall12();
        QCOMPARE(small.fontFamily, QStringLiteral("Cyrillic Sans"));
        QCOMPARE(small.fontSize, 13.0);
        QVERIFY(!small.weight().has_value());
        QCOMPARE(design()->basicConfig().styleBig100().fontFamily, QStringLiteral("Pragmatica"));

        const auto &log = env.log();
        QVERIFY(log.contains(QStringLiteral("[ServiceQuorelDesign.createDesignConfig] languageCode[ru]")));
        // Three override lines are expected from this one rebuild, although basic is the sole
        // preset that configures any.
        QCOMPARE(log.matching(QStringLiteral("[ServiceQuorelDesign.createDesignConfig] overrides[")).size(), 3);
        QVERIFY(log.contains(QStringLiteral(R"(overrides[{"small":{"size":13.0,"height":null,"font_family":"Cyrillic Sans","letter_spacing":null}}])")));
        const QStringList replaced = log.matching(QStringLiteral("Замена key["));
        // One replacement is logged, for small. A second line would mean that the English big had
        // been applied too.
        QCOMPARE(replaced.size(), 1);
        // The expected text stops after the new size, so the check covers the old style in full
        // and just the start of the new one.
        QVERIFY2(replaced.first().contains(QStringLiteral(
                     R"([ServiceQuorelDesign.createDesignConfig] Замена key[small]     [{"size":12.0,"height":null,"font_family":"Latin Sans","letter_spacing":null,"weight":450.0}] -> [{"size":13.0,)")),
                 qPrintable(replaced.first()));
    }

    void overridesForAnAbsentPresetAreLost()
    {
        TestEnvironment env;
        registerDesignServices();
        // The modern preset object of the merged design is the default one: no "languages" there.
        applyDesign(R"({"preset":"modern"})");
        // No replacement line may be logged, and the style below keeps the default family.
        QCOMPARE(env.log().matching(QStringLiteral("Замена key[")).size(), 0);
        QCOMPARE(design()->modernConfig().styleSmall12().fontFamily, QStringLiteral("Pragmatica"));
    }

    void debugOverrides()
    {
        TestEnvironment env;
        registerDesignServices();
        // The subscription's callback holds a reference to this counter, so the counter is
        // declared first and outlives it.
        int posted = 0;
        EventSubscription subscription(di::get<ToolsEventBus>()->subscribe<EventDesignUpdate>([&](const EventDesignUpdate &) { ++posted; }));
        applyDesign(R"({"preset":"classic","color_theme":"light"})");
        // A rebuild from the build configuration doesn't post the event; the debug setters below
        // post it once per call.
        QCOMPARE(posted, 0);

        design()->setDesignConfigType(QStringLiteral("modern"));
        QCOMPARE(posted, 1);
        QVERIFY(design()->isModern());
        QCOMPARE(design()->presetOverride(), QStringLiteral("modern"));
        QVERIFY(design()->isLight());

        // The two overrides are independent: the preset stays modern while the theme turns dark,
        // and general takes the dark modern value.
        design()->setDesignConfigColor(QStringLiteral("dark"));
        QCOMPARE(posted, 2);
        QVERIFY(design()->isDark());
        QCOMPARE(activeColor(QStringLiteral("general")), QStringLiteral("#ff490606"));

        // Clearing an override posts an event just as setting one does, so two clears bring the
        // count from 2 to 4.
        design()->setDesignConfigType(std::nullopt);
        design()->setDesignConfigColor(std::nullopt);
        QCOMPARE(posted, 4);
        QVERIFY(design()->isClassic());
        // Light comes from the configuration's color_theme again; classic without a theme would be
        // dark.
        QVERIFY(design()->isLight());

        // Handling a build configuration update rebuilds without an event, so the count stays at
        // 4.
        design()->onBuildConfigUpdate();
        QCOMPARE(posted, 4);
    }

    void standardDesignSwitch_data()
    {
        // An empty presetOverride means that no override is set. The general column shows where
        // the colours come from: #ff010203 is the build configuration, the other two values are
        // defaults.
        QTest::addColumn<bool>("useDefault");
        QTest::addColumn<QString>("presetOverride");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("general");
        QTest::newRow("off: the build configuration's design") << false << "" << "classic" << "#ff010203";
        QTest::newRow("off, with a preset override") << false << "modern" << "modern" << "#ff010203";
        QTest::newRow("on: the default design") << true << "" << "basic" << "#ffff1e1e";
        // The preset override works on top of the standard design as well: it selects modern, but
        // the colour is modern's default and not the configured one.
        QTest::newRow("on, with a preset override") << true << "modern" << "modern" << "#ffff6060";
    }

    void standardDesignSwitch()
    {
        QFETCH(bool, useDefault);
        QFETCH(QString, presetOverride);
        TestEnvironment env;
        auto storage = std::make_shared<ToolsStorage>(env.dataDir() + QStringLiteral("/settings.ini"));
        QCoro::waitFor(storage->init());
        storage->putBool(QStringLiteral("ServiceQuorelDebug.keyUseDefaultConfig"), useDefault);
        registerDesignServices();
        // The source has to be in place before applyDesign, because that call's rebuild decides
        // which design is used.
        design()->setUseDefaultConfigSource(ServiceQuorelDesign::storedUseDefaultConfig(storage));
        // Classic and modern get the same colour, so the result tells the configured design from
        // the default one, whichever preset the row ends up with.
        applyDesign("{\"preset\":\"classic\",\"design_config_classic\":{\"general\":\"#010203\"},\"design_config_modern\":{\"general\":\"#010203\"}}");
        if (!presetOverride.isEmpty()) {
            design()->setDesignConfigType(presetOverride);
        }
        QTEST(design()->presetName(), "preset");
        QTEST(activeColor(QStringLiteral("general")), "general");
        QCOMPARE(design()->isUseDefaultConfig(), useDefault);
        // The build configuration itself stays in force for everything else.
        QVERIFY(di::get<ServiceQuorelBuildConfig>()->hasBuildConfig());
    }

    void aFailedRebuildKeepsTheDesign()
    {
        TestEnvironment env;
        registerDesignServices();
        applyDesign(R"({"preset":"modern"})");
        // Kept as JSON, so the comparison after the failure doesn't depend on the service's own
        // object.
        const Json before = design()->designConfig().toJson();
        // The Russian override puts a font style under general, which is a colour in this preset,
        // so the merged design can't be decoded.
        Json document = parse(R"({"general_config":{"config":{"preset":"basic",
            "design_config_basic":{"languages":{"ru":{"general":{"font_family":"Sans"}}}}}}})");
        QVERIFY_THROWS_EXCEPTION(JsonDecodeError, di::get<ServiceQuorelBuildConfig>()->setBuildConfig(BuildConfig::fromJson(document)));
        // A new design may replace the current one only after it has been built completely. Here
        // the attempt asked for basic, yet modern and all its values must still be there.
        QCOMPARE(design()->designConfig().toJson(), before);
        QVERIFY(design()->isModern());
    }

    void textSwitchScalesTheFontSize_data()
    {
        // The small and unsized columns are the expected sizes after scaling: 12 and 28 at the
        // design size of 1024 by 768, and double that at factor 2.
        QTest::addColumn<QSizeF>("window");
        QTest::addColumn<double>("small");
        QTest::addColumn<double>("unsized");
        QTest::newRow("design size") << QSizeF(1024, 768) << 12.0 << 28.0;
        QTest::newRow("twice the design size") << QSizeF(2048, 1536) << 24.0 << 56.0;
        // The width ratio is 1536 / 1024 = 1.5 and the height ratio 1536 / 768 = 2. The expected
        // 24 and 56 follow the height.
        QTest::newRow("square window") << QSizeF(1536, 1536) << 24.0 << 56.0;
    }

    void textSwitchScalesTheFontSize()
    {
        QFETCH(QSizeF, window);
        QFETCH(double, small);
        QFETCH(double, unsized);
        TestEnvironment env;
        registerDesignServices();
        // The title is given a family but no size, so it falls back to 28 before scaling.
        applyDesign(R"({"preset":"classic","font_styles":{"title":{"font_family":"Brand Serif"}}})");
        // The spy is created after applyDesign, so the one signal counted below comes from setting
        // the display scale.
        QSignalSpy changed(design().get(), &ServiceQuorelDesign::textStylesChanged);
        di::get<ServiceDisplayScale>()->init(window, 1.0);
        // One getter per preset is passed, in the order basic, classic, modern, and the active
        // preset's result is scaled. Classic is active, so its size of 12 is used and modern's 14
        // is not.
        const TextStyle style = design()->textSwitch([](const DesignConfigBasic &p) { return p.styleGSmall2(); },
                                                     [](const DesignConfigClassic &p) { return p.styleSmall12(); },
                                                     [](const DesignConfigModern &p) { return p.styleSmall14(); });
        QCOMPARE(style.fontSize, small);
        QCOMPARE(style.fontFamily, QStringLiteral("Pragmatica"));
        QCOMPARE(design()->textStyle(QStringLiteral("title")).fontSize, unsized);
        // The map of all styles carries scaled sizes too, so a view gets the same size whether it
        // reads the map or asks for one style.
        QCOMPARE(design()->textStyles().value(QStringLiteral("small")).value<TextStyle>().fontSize, small);
        QCOMPARE(changed.count(), 1);
        // The preset objects keep their design sizes.
        QCOMPARE(design()->classicConfig().styleSmall12().fontSize, 12.0);
    }

    void viewLookups()
    {
        TestEnvironment env;
        registerDesignServices();
        // Created before applyDesign, so that the change signal of the rebuild is counted: exactly
        // one for the whole design.
        QSignalSpy changed(design().get(), &ServiceQuorelDesign::designChanged);
        applyDesign(R"({"preset":"modern","caps":"off"})");
        QCOMPARE(changed.count(), 1);
        auto service = design();
        QCOMPARE(service->colors().size(), 13);
        QCOMPARE(service->colors().value(QStringLiteral("secondary")).value<QColor>(), QColor(0xFF, 0xDC, 0x60));
        QCOMPARE(service->color(QStringLiteral("basic_3")), QColor(0x20, 0x20, 0x20));
        // A key that the active preset lacks gives an invalid colour, and a missing text style
        // further down gives a default TextStyle. Views can look up a key without checking first.
        QVERIFY(!service->color(QStringLiteral("plain_2")).isValid());
        // The switch lookups take one argument per preset in the order basic, classic, modern.
        // With modern active the third counts: secondary here, big with its size of 100 below, and
        // 3 from the plain values.
        QCOMPARE(service->colorSwitch(QStringLiteral("plain_1"), QStringLiteral("basic_3"), QStringLiteral("secondary")),
                 QColor(0xFF, 0xDC, 0x60));
        QCOMPARE(service->textStyleSwitch(QStringLiteral("g_small_2"), QStringLiteral("title"), QStringLiteral("big")).fontSize, 100.0);
        QCOMPARE(service->textStyle(QStringLiteral("g_small_2")), TextStyle());
        QCOMPARE(service->configSwitchValue(1, 2, 3), QVariant(3));
        QCOMPARE(service->dividerSize(), 2.0);
        QVERIFY(!service->isDefaultUpperCase());
        // The function runs for the matching preset and its result comes back as an optional; for
        // another preset the optional is empty.
        QVERIFY(service->onlyModern([] { return 7; }) == 7);
        QVERIFY(!service->onlyBasic([] { return 7; }).has_value());
        // Reads through Qt's property system by name, the way QML does, so renaming a property
        // would fail here although the C++ getters still work.
        QCOMPARE(service->property("preset").toString(), QStringLiteral("modern"));
        QCOMPARE(service->property("dark").toBool(), false);
        QCOMPARE(service->getColorTheme(), ColorTheme::light);
    }

    void dividerSizeByPreset_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<double>("size");
        QTest::newRow("basic") << "basic" << 1.0;
        QTest::newRow("classic") << "classic" << 1.5;
        QTest::newRow("modern") << "modern" << 2.0;
        // An unknown preset renders as basic, so it gets the basic divider of 1.0.
        QTest::newRow("other") << "neon" << 1.0;
    }

    void dividerSizeByPreset()
    {
        QFETCH(QString, preset);
        TestEnvironment env;
        registerDesignServices();
        applyDesign(QStringLiteral(R"({"preset":"%1"})").arg(preset).toUtf8());
        QTEST(design()->dividerSize(), "size");
    }

    void mergeMaps_data()
    {
        QTest::addColumn<QByteArray>("maps");
        QTest::addColumn<QByteArray>("merged");
        // Earlier maps have priority: a stays 1 from the first map, b is 2 from the second, and
        // the third adds just c.
        QTest::newRow("first wins") << QByteArray(R"([{"a":1},{"a":2,"b":2},{"b":3,"c":3}])") << QByteArray(R"({"a":1,"b":2,"c":3})");
        // Nested objects aren't merged: p comes whole from the first map, so y is absent from the
        // result.
        QTest::newRow("values are taken whole") << QByteArray(R"([{"p":{"x":1}},{"p":{"y":2}}])") << QByteArray(R"({"p":{"x":1}})");
        QTest::newRow("empty maps add nothing") << QByteArray(R"([{},{"a":1},{}])") << QByteArray(R"({"a":1})");
        QTest::newRow("no maps") << QByteArray("[]") << QByteArray("{}");
    }

    void mergeMaps()
    {
        QFETCH(QByteArray, maps);
        QFETCH(QByteArray, merged);
        QList<Json> list;
        // The list keeps the order of the JSON array, which makes the array's first map the one
        // with the highest priority.
        for (const Json &map : parse(maps)) {
            list.append(map);
        }
        QCOMPARE(ServiceQuorelDesign::mergeMaps(list), parse(merged));
    }
};

GS_TEST_MAIN(TestServiceQuorelDesign)
#include "test_service_quorel_design.moc"
