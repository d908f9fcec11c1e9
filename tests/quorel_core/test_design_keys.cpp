/*
 * Checks that the stored key names, the typed keys and the running design service agree for the
 * basic, classic and modern presets in both themes. The helpers pick a preset's schema and
 * palette, which supply the expected values; a key's place in the schema list is also its index in
 * the palette. Tests that use ServiceQuorelDesign create a TestEnvironment, register the services
 * and apply a design, in that order, before they fetch it. Lookups of unknown keys leave warnings
 * in the environment's log, and the tests count those lines.
 */
#include "quorel/models/design_keys.h"
#include "design_services.h"
#include "support/app/app_assets.h"
#include "test_support.h"
#include "test_main.h"

#include <QtTest>

namespace {

// A string_view need not end in a zero byte, so its length is passed along.
QString keyName(std::string_view name)
{
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

QStringList names(const std::vector<DesignPresetKey> &keys)
{
    QStringList result;
    for (const DesignPresetKey &key : keys) {
        result.append(QString::fromLatin1(key.key));
    }
    return result;
}

// The switch has no default, so a compiler can warn when a new preset lacks its case; until it
// gets one, the call falls through to the basic schema.
const DesignPresetSchema &schemaOf(DesignPreset preset)
{
    switch (preset) {
    case DesignPreset::classic:
        return DesignConfigClassicOptional::presetSchema();
    case DesignPreset::modern:
        return DesignConfigModernOptional::presetSchema();
    case DesignPreset::basic:
        break;
    }
    return DesignConfigBasicOptional::presetSchema();
}

// The palette of a preset and theme in its optional form.
const DesignPresetOptional &paletteOf(DesignPreset preset, bool dark)
{
    // The six palettes are built together on the first call, whichever one is asked for. They have
    // to be static because the function returns a reference to one of them, which the caller goes
    // on using.
    static const DesignConfigBasicOptional basicLight = DesignConfigBasicOptional::light();
    static const DesignConfigBasicOptional basicDark = DesignConfigBasicOptional::dark();
    static const DesignConfigClassicOptional classicLight = DesignConfigClassicOptional::light();
    static const DesignConfigClassicOptional classicDark = DesignConfigClassicOptional::dark();
    static const DesignConfigModernOptional modernLight = DesignConfigModernOptional::light();
    static const DesignConfigModernOptional modernDark = DesignConfigModernOptional::dark();
    switch (preset) {
    case DesignPreset::classic:
        return dark ? static_cast<const DesignPresetOptional &>(classicDark) : classicLight;
    case DesignPreset::modern:
        return dark ? static_cast<const DesignPresetOptional &>(modernDark) : modernLight;
    case DesignPreset::basic:
        break;
    }
    return dark ? static_cast<const DesignPresetOptional &>(basicDark) : basicLight;
}

// The Russian phrase means "no key" and has to match the logged warning. Were the wording to
// change, tests that expect an empty list would still pass, but unknownKeyLoggedOnce, which
// expects exactly one line, would fail and show it.
QStringList unknownKeyLines(const LogRecorder &log)
{
    return log.matching(QStringLiteral("нет ключа"));
}

} // namespace

class TestDesignKeys : public QObject {
    Q_OBJECT

private slots:
    // The stored keys of each preset, in the order its JSON is written.
    void storedKeys_data()
    {
        QTest::addColumn<DesignPreset>("preset");
        QTest::addColumn<QStringList>("textStyles");
        QTest::addColumn<QStringList>("colors");
        // plain_2 and g_small_2 occur in basic alone, and title in classic alone; the tests of
        // switches and unknown keys below rely on that.
        QTest::newRow("basic") << DesignPreset::basic
                               << QStringList{"small", "small_2", "g_small_2", "medium", "name", "basic", "big"}
                               << QStringList{"plain_1", "plain_2", "basic_1", "basic_2", "basic_3", "dark_1",
                                              "superdark", "light", "general", "general_v2", "secondary", "secondary_v2",
                                              "green", "error", "success", "hint", "process"};
        QTest::newRow("classic") << DesignPreset::classic
                                 << QStringList{"small", "small_2", "medium", "name", "basic", "big", "title"}
                                 << QStringList{"basic_1", "basic_2", "basic_3", "dark_1", "dark_2", "superdark", "plain_1",
                                                "general", "secondary", "tertiary", "hint", "error", "success", "process"};
        QTest::newRow("modern") << DesignPreset::modern << QStringList{"small", "small_2", "medium", "name", "basic", "big"}
                                << QStringList{"basic_1", "basic_2", "basic_3", "plain_1", "general", "secondary", "tertiary",
                                               "dark_1", "green", "error", "success", "process", "hint"};
    }

    void storedKeys()
    {
        QFETCH(DesignPreset, preset);
        QFETCH(QStringList, textStyles);
        QFETCH(QStringList, colors);
        // The comparison includes the order, because a key's position serves as its index into the
        // palette: general is 8 in basic, 7 in classic and 4 in modern.
        QCOMPARE(names(schemaOf(preset).textStyles), textStyles);
        QCOMPARE(names(schemaOf(preset).colors), colors);
    }

    // Every key of every preset's list has its value in both palettes, and the design in force
    // gives it by its stored key and by its place, for each preset and theme.
    void everyKeyInEveryPresetAndTheme_data()
    {
        QTest::addColumn<DesignPreset>("preset");
        QTest::addColumn<bool>("dark");
        // Rows are made from kPresets, so a preset added there is covered without a change here,
        // provided schemaOf and paletteOf know it.
        for (const DesignPreset preset : DesignKeys::kPresets) {
            const char *name = schemaOf(preset).name;
            QTest::addRow("%s light", name) << preset << false;
            QTest::addRow("%s dark", name) << preset << true;
        }
    }

    void everyKeyInEveryPresetAndTheme()
    {
        QFETCH(DesignPreset, preset);
        QFETCH(bool, dark);
        TestEnvironment env;
        registerDesignServices();
        const QString presetName = QString::fromLatin1(schemaOf(preset).name);
        applyDesign(QStringLiteral(R"({"preset":"%1","color_theme":"%2"})")
                        .arg(presetName, dark ? QStringLiteral("dark") : QStringLiteral("light"))
                        .toUtf8());
        auto service = di::get<ServiceQuorelDesign>();
        QCOMPARE(service->presetName(), presetName);
        const DesignPresetOptional &palette = paletteOf(preset, dark);

        const auto colors = DesignKeys::colors(preset);
        // Place i ties the sources together: the typed key must report i as its index, the palette
        // must hold a value at i, and the service must return the same value under the key's name,
        // from findColor as well as from the colors() map.
        for (std::size_t i = 0; i < colors.size(); ++i) {
            const QString key = keyName(DesignKeys::name(colors[i].key));
            QCOMPARE(DesignKeys::index(preset, colors[i].key), int(i));
            // Checked first because the optional is dereferenced below; QVERIFY2 leaves the test
            // on failure and names the key.
            QVERIFY2(palette.colorAt(int(i)).has_value(), qPrintable(key));
            const auto color = service->findColor(key);
            QVERIFY2(color && color->isValid(), qPrintable(key));
            QCOMPARE(*color, *palette.colorAt(int(i)));
            QCOMPARE(service->colors().value(key).value<QColor>(), *color);
        }
        const auto styles = DesignKeys::textStyles(preset);
        for (std::size_t i = 0; i < styles.size(); ++i) {
            const QString key = keyName(DesignKeys::name(styles[i].key));
            QCOMPARE(DesignKeys::index(preset, styles[i].key), int(i));
            QVERIFY2(palette.textStyleAt(int(i)).has_value(), qPrintable(key));
            const auto style = service->findTextStyle(key);
            QVERIFY2(style && style->fontSize && !style->fontFamily.isEmpty(), qPrintable(key));
            QCOMPARE(style->fontFamily, palette.textStyleAt(int(i))->fontFamily);
            QCOMPARE(style->fontSize, palette.textStyleAt(int(i))->fontSize);
        }
        // Every key of the lists is a key of some preset, and a key every preset has gives
        // a value in each.
        for (const DesignColor key : DesignKeys::allColors()) {
            // index gives a negative number for a key the preset has not. general passes this
            // test, plain_2 does not; it has to be skipped, since asking the service for it
            // outside basic would log a warning and fail the check at the end.
            const bool everywhere = DesignKeys::index(DesignPreset::basic, key) >= 0
                && DesignKeys::index(DesignPreset::classic, key) >= 0 && DesignKeys::index(DesignPreset::modern, key) >= 0;
            if (everywhere) {
                QVERIFY(service->color(keyName(DesignKeys::name(key))).isValid());
            }
        }
        QVERIFY(unknownKeyLines(env.log()).isEmpty());
    }

    // Works from the full key lists instead of a preset's own, so a typed key that stays in a list
    // after the presets have dropped it is caught here.
    void everyListedKeyBelongsToAPreset()
    {
        for (const DesignColor key : DesignKeys::allColors()) {
            bool found = false;
            for (const DesignPreset preset : DesignKeys::kPresets) {
                found = found || DesignKeys::index(preset, key) >= 0;
            }
            QVERIFY2(found, DesignKeys::name(key).data());
        }
        for (const DesignTextStyle key : DesignKeys::allTextStyles()) {
            bool found = false;
            for (const DesignPreset preset : DesignKeys::kPresets) {
                found = found || DesignKeys::index(preset, key) >= 0;
            }
            QVERIFY2(found, DesignKeys::name(key).data());
        }
    }

    // The typed lookups give what the stored keys give.
    void typedLookups_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("theme");
        for (const char *preset : {"basic", "classic", "modern"}) {
            for (const char *theme : {"light", "dark"}) {
                QTest::addRow("%s %s", preset, theme) << preset << theme;
            }
        }
    }

    void typedLookups()
    {
        QFETCH(QString, preset);
        QFETCH(QString, theme);
        TestEnvironment env;
        registerDesignServices();
        applyDesign(QStringLiteral(R"({"preset":"%1","color_theme":"%2"})").arg(preset, theme).toUtf8());
        auto d = di::get<ServiceQuorelDesign>();
        QCOMPARE(d->color(DesignColor::general), d->color(QStringLiteral("general")));
        QCOMPARE(d->color(DesignColor::basic_3), d->color(QStringLiteral("basic_3")));
        // Of these three keys classic has only superdark and modern only green, yet the log must
        // stay empty, so a switch may not report the keys meant for other presets. The text style
        // switch below works alike: title is missing in basic, and modern has only name.
        QCOMPARE(d->colorSwitch(DesignColor::plain_2, DesignColor::superdark, DesignColor::green),
                 d->colorSwitch(QStringLiteral("plain_2"), QStringLiteral("superdark"), QStringLiteral("green")));
        QCOMPARE(d->textStyle(DesignTextStyle::small_2), d->textStyle(QStringLiteral("small_2")));
        // big exists in each preset, so the optional can be dereferenced. findTextStyle gives the
        // style before scaling, which is why it is matched with unscaledTextStyle and not with
        // textStyle.
        QCOMPARE(d->unscaledTextStyle(DesignTextStyle::big), *d->findTextStyle(QStringLiteral("big")));
        QCOMPARE(d->textStyleSwitch(DesignTextStyle::g_small_2, DesignTextStyle::title, DesignTextStyle::name),
                 d->textStyleSwitch(QStringLiteral("g_small_2"), QStringLiteral("title"), QStringLiteral("name")));
        // Both configurations can be read whatever preset is active: light belongs to basic only
        // and title to classic only, and these lines run in all six rows.
        QCOMPARE(d->basicConfig().color(DesignColor::light), d->basicConfig().colorLight202020());
        QCOMPARE(d->classicConfig().textStyle(DesignTextStyle::title), d->classicConfig().styleTitle70());
        QVERIFY(unknownKeyLines(env.log()).isEmpty());
    }

    // A key looked up by text that the active preset has not gives nothing and one warning,
    // however often it is asked for and however often the design is rebuilt.
    void unknownKeyLoggedOnce_data()
    {
        // kind selects the lookup made in the test. The foreign keys are real ones, plain_2 from
        // basic and title from classic, so being known to some preset does not avoid the warning.
        QTest::addColumn<QString>("design");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("key");
        QTest::newRow("misspelt colour") << R"({"preset":"basic"})" << "color" << "genral";
        QTest::newRow("colour of another preset") << R"({"preset":"modern"})" << "color" << "plain_2";
        QTest::newRow("misspelt text style") << R"({"preset":"classic"})" << "textStyle" << "smal";
        QTest::newRow("text style of another preset") << R"({"preset":"basic"})" << "textStyle" << "title";
        QTest::newRow("colour switch") << R"({"preset":"modern"})" << "colorSwitch" << "secondry";
        QTest::newRow("text style switch") << R"({"preset":"basic"})" << "textStyleSwitch" << "g_smal_2";
    }

    void unknownKeyLoggedOnce()
    {
        QFETCH(QString, design);
        QFETCH(QString, kind);
        QFETCH(QString, key);
        TestEnvironment env;
        registerDesignServices();
        applyDesign(design.toUtf8());
        auto d = di::get<ServiceQuorelDesign>();
        // Three rounds, each a lookup followed by a rebuild, must add up to a single line.
        for (int i = 0; i < 3; ++i) {
            if (kind == QLatin1String("color")) {
                QVERIFY(!d->color(key).isValid());
            } else if (kind == QLatin1String("colorSwitch")) {
                // The same key in all three places makes the switch meet it whatever preset is
                // active.
                QVERIFY(!d->colorSwitch(key, key, key).isValid());
            } else if (kind == QLatin1String("textStyle")) {
                QCOMPARE(d->textStyle(key), TextStyle());
            } else {
                QCOMPARE(d->textStyleSwitch(key, key, key), TextStyle());
            }
            // A rebuild does not make the key new.
            d->onBuildConfigUpdate();
        }
        const QStringList lines = unknownKeyLines(env.log());
        QCOMPARE(lines.size(), 1);
        // The brackets make the match exact: "[smal]" is not found in a line about "[small]".
        QVERIFY2(lines.first().contains(QLatin1Char('[') + key + QLatin1Char(']')), qPrintable(lines.first()));
        QVERIFY2(lines.first().contains(QLatin1Char('[') + d->presetName() + QLatin1Char(']')), qPrintable(lines.first()));
        // A known key says nothing; another unknown key has its own line.
        QVERIFY(d->color(QStringLiteral("basic_1")).isValid());
        QCOMPARE(unknownKeyLines(env.log()).size(), 1);
        // Forms a new key such as "genral_x", which shows that repeats are suppressed per key and
        // not by one flag for the whole service.
        QVERIFY(!d->color(key + QStringLiteral("_x")).isValid());
        QCOMPARE(unknownKeyLines(env.log()).size(), 2);
    }

    // A preset key of the build configuration that no preset value takes (dropped when read, or a
    // "languages" entry that is no text style) is logged once, not at every rebuild.
    void unknownConfigurationKeyLoggedOnce_data()
    {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("preset");
        // This design names no preset, so the name expected in the line is that of the section the
        // key stands in. The last row puts its key one level deeper, below a language, where it
        // must be noticed as well.
        QTest::newRow("misspelt colour") << R"({"design_config_basic":{"genral":"#ff0000"}})" << "genral" << "basic";
        QTest::newRow("colour of another preset") << R"({"preset":"modern","design_config_modern":{"superdark":"#101010"}})"
                                                  << "superdark" << "modern";
        QTest::newRow("language override of no style")
            << R"({"preset":"classic","design_config_classic":{"languages":{"ru":{"titel":{"font_family":"Pragmatica"}}}}})"
            << "titel" << "classic";
    }

    void unknownConfigurationKeyLoggedOnce()
    {
        QFETCH(QString, design);
        QFETCH(QString, key);
        QFETCH(QString, preset);
        TestEnvironment env;
        registerDesignServices();
        applyDesign(design.toUtf8());
        auto d = di::get<ServiceQuorelDesign>();
        // Rebuilds directly, then changes the theme to dark; neither may add a second line.
        d->onBuildConfigUpdate();
        d->setDesignConfigColor(QStringLiteral("dark"));
        const QStringList lines = unknownKeyLines(env.log());
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().contains(QLatin1Char('[') + key + QLatin1Char(']')), qPrintable(lines.first()));
        QVERIFY2(lines.first().contains(QLatin1Char('[') + preset + QLatin1Char(']')), qPrintable(lines.first()));
    }

    // The built-in build configuration names no unknown key.
    void builtInConfigurationHasNoUnknownKey()
    {
        TestEnvironment env;
        registerDesignServices();
        const auto text = AppAssets::read(ServiceQuorelBuildConfig::defaultAssetPath());
        QVERIFY(text);
        di::get<ServiceQuorelBuildConfig>()->setBuildConfig(BuildConfig::fromJson(JsonText::parse(*text)));
        // The Russian word means "result". Finding it shows that the log did record output, so the
        // empty list checked next is not just the sign of a silent log.
        QVERIFY(env.log().contains(QStringLiteral("результат")));
        QCOMPARE(unknownKeyLines(env.log()), QStringList());
    }
};

GS_TEST_MAIN(TestDesignKeys)
#include "test_design_keys.moc"
