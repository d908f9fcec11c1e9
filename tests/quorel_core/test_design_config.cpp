/*
 * Checks how a design configuration is read, written, overlaid and completed with defaults.
 * DesignConfig holds the whole document, the Optional types hold a preset in which values may be
 * absent, and DesignConfigBasic, DesignConfigClassic and DesignConfigModern are presets made full
 * by fromOptional. Values go from JSON through fromJson, may be changed by the copyWith functions,
 * and are compared as JSON or as colour text. Large tables pin the built-in colours and text
 * styles key by key. No services take part, so the tests need no set-up and do not depend on each
 * other's order.
 */
#include "quorel/converters/color_converter_nullable.h"
#include "quorel/models/design_config.h"
#include "quorel_test_json.h"
#include "test_support.h"
#include "test_main.h"

#include <QtTest>

using quorel_test::parse;
using quorel_test::fixture;

namespace {

// Writes an absent colour as "none", so a key that a preset lacks appears as a readable mismatch
// and an empty optional is not dereferenced.
QString hex(const std::optional<QColor> &color)
{
    return color ? ColorConverterNullable::toText(*color) : QStringLiteral("none");
}

// Turns the six digits used in the tables into the form hex gives for an opaque colour: "FF1E1E"
// becomes "#ffff1e1e".
QString rgbHex(const QString &rrggbb)
{
    return QStringLiteral("#ff") + rrggbb.toLower();
}

// The path of the JsonDecodeError thrown by reading `json`.
QString errorPath(const Json &json)
{
    try {
        DesignConfig::fromJson(json);
    } catch (const JsonDecodeError &error) {
        return QString::fromStdString(error.path());
    }
    // No row expects this text, so a document that is wrongly accepted fails the comparison
    // instead of passing as an empty path.
    return QStringLiteral("<read>");
}

template <class Preset>
std::optional<QColor> presetColor(const Preset &preset, const QString &key)
{
    return preset.color(key);
}

} // namespace

// Three tests read the same fixture, design_config_full.json, so a change to it has to be checked
// against each of them. The others write their JSON in place.
class TestDesignConfig : public QObject {
    Q_OBJECT

private slots:
    // A realistic document: every key of the list and keys no list names survive reading and
    // writing; values of the family's other applications are written back unchanged.
    void realisticDocumentRoundTrips()
    {
        const Json document = fixture(QStringLiteral("design_config_full.json"));
        const DesignConfig config = DesignConfig::fromJson(document);
        const Json written = config.toJson();

        QStringList missing;
        // Collects the absent keys first, so one failure names all of them and does not stop at
        // the first.
        for (auto it = document.begin(); it != document.end(); ++it) {
            if (!written.contains(it.key())) {
                missing.append(JsonText::toQString(it.key()));
            }
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
        // Together with the check above this proves equal key sets: nothing was lost, and the same
        // size leaves no room for an added key.
        QCOMPARE(written.size(), document.size());

        // These keys must come back exactly as they were read. Colours and numbers are not
        // compared this way because writing normalises them, for example to eight-digit colours.
        for (const QString &key : DesignConfig::stringKeys() + DesignConfig::valueKeys()) {
            QCOMPARE(written.at(key.toStdString()), document.at(key.toStdString()));
        }
        // A top-level key that the model does not know is carried through to the output.
        QCOMPARE(written.at("future_feature_flag"), document.at("future_feature_flag"));
        QCOMPARE(written.at("legacy_banner"), document.at("legacy_banner"));
        QCOMPARE(written.at("questionnaire"), document.at("questionnaire"));
        QCOMPARE(written.at("maps"), document.at("maps"));
        QCOMPARE(written.at("category_schedule"), document.at("category_schedule"));
        QCOMPARE(written.at("onboarding"), document.at("onboarding"));
        QCOMPARE(written.at("button_bar_settings"), document.at("button_bar_settings"));
        QCOMPARE(written.at("tapbar_settings")[1].at("order"), Json(2));

        // Writing what was read is stable.
        QCOMPARE(DesignConfig::fromJson(written).toJson(), written);
    }

    void realisticDocumentValues()
    {
        const DesignConfig config = DesignConfig::fromJson(fixture(QStringLiteral("design_config_full.json")));
        QCOMPARE(config.preset(), QStringLiteral("classic"));
        QVERIFY(config.isClassic());
        QCOMPARE(config.colorTheme, ColorTheme::dark);
        QCOMPARE(hex(config.buttonPrimaryTextColor()), QStringLiteral("#ff101010"));
        // Alpha comes first in the text: 80 is the opacity and ff0000 the red. In the next value,
        // 66 is 102 of 255, or 40 percent black.
        QCOMPARE(hex(config.buttonSecondaryTextColor()), QStringLiteral("#80ff0000"));
        QCOMPARE(hex(config.preloaderTone()), QStringLiteral("#66000000"));
        QCOMPARE(config.buttonBorderRadius(), 12.0);
        QCOMPARE(config.roundedCard(), 16.5);
        QCOMPARE(config.number(QStringLiteral("rounded_card_margin")), 8.0);
        QCOMPARE(config.getProductImageShape(), ProductImageShape::rectangle);
        QVERIFY(!config.isDefaultUpperCase());
        QCOMPARE(config.fontStyles->styleTitle->fontFamily, QStringLiteral("Brand Serif"));
        QCOMPARE(hex(config.colorStyles->light), QStringLiteral("#fffafafa"));
        // Reading a style does not decode percent sequences: "%20" stays in the family name.
        QCOMPARE(config.designConfigClassic->textStyle(u"name")->fontFamily, QStringLiteral("Brand%20Serif"));
        QCOMPARE(config.designConfigClassic->languages->size(), 2);
        // `languages` is a list of pairs of language and styles, and the styles are again a list
        // of pairs. This takes the first style of the first language, so it relies on the order
        // being kept.
        QCOMPARE(config.designConfigClassic->languages->first().second.first().second.fontFamily,
                 QStringLiteral("Brand Serif Cyrillic"));
        QCOMPARE(config.tapbarSettings->at(1).order, 2);
        QCOMPARE(config.maps->apiKey, QStringLiteral("ya-0a1b2c3d"));
        // Secrets stay in the model but not in its log form.
        QVERIFY(!config.toString().contains(QStringLiteral("ch-pass-9f8e7d")));
        QVERIFY(!config.toString().contains(QStringLiteral("ya-0a1b2c3d")));
        QVERIFY(!config.toString().contains(QStringLiteral("6f1d2c3b")));
        // toJsonString is complete and contains the secrets that toString hides. Only toString is
        // meant for log lines.
        QVERIFY(config.toJsonString().contains(QStringLiteral("ch-pass-9f8e7d")));
    }

    // An empty document selects no preset at all, so all three questions answer false. Upper case
    // and square images are fallbacks given by the accessors; they are not stored, which is why
    // toJson still gives an empty object.
    void emptyDocumentHasNothing()
    {
        const DesignConfig config = DesignConfig::fromJson(Json::object());
        QCOMPARE(config.toJson(), Json::object());
        QVERIFY(!config.isBasic() && !config.isClassic() && !config.isModern());
        QVERIFY(config.isDefaultUpperCase());
        QCOMPARE(config.getProductImageShape(), ProductImageShape::square);
    }

    // A value of the wrong type refuses the document, and the error names the exact place: keys
    // are joined by dots and list positions, counted from zero, stand in brackets, as in
    // "onboarding.a[1]".
    void strictReading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("path");
        QTest::newRow("string key with a number") << QByteArray(R"({"preset":3})") << "preset";
        QTest::newRow("colour that is not a string") << QByteArray(R"({"level_1":255})") << "level_1";
        // The right type is not enough for a colour: text that is no hexadecimal number is an
        // error, whereas unreadable text for a number is merely dropped, as lenientValues shows.
        QTest::newRow("colour that is not hexadecimal") << QByteArray("{\"preloader_tone\":\"#zzzzzz\"}") << "preloader_tone";
        QTest::newRow("preset that is not an object") << QByteArray(R"({"design_config_basic":[]})") << "design_config_basic";
        // For an absent required key the path ends in the name of that key, although the document
        // does not contain it.
        QTest::newRow("style without font_family") << QByteArray(R"({"design_config_modern":{"big":{"size":10}}})")
                                                   << "design_config_modern.big.font_family";
        QTest::newRow("preset colour of the wrong type") << QByteArray(R"({"design_config_classic":{"general":true}})")
                                                         << "design_config_classic.general";
        QTest::newRow("languages entry that is not a style")
            << QByteArray(R"({"design_config_basic":{"languages":{"ru":{"small":"big"}}}})")
            << "design_config_basic.languages.ru.small";
        QTest::newRow("font style entry") << QByteArray(R"({"font_styles":{"title":{"size":1}}})") << "font_styles.title.font_family";
        QTest::newRow("colour style entry") << QByteArray(R"({"color_styles":{"general":"blue"}})") << "color_styles.general";
        QTest::newRow("onboarding list entry") << QByteArray(R"({"onboarding":{"a":["x",1]}})") << "onboarding.a[1]";
        QTest::newRow("tap bar entry") << QByteArray(R"({"tapbar_settings":[{"order":"first"}]})") << "tapbar_settings[0].order";
    }

    void strictReading()
    {
        QFETCH(QByteArray, json);
        QTEST(errorPath(parse(json)), "path");
    }

    // These values are dropped without an error and are then absent from the output, so the
    // accessors treat them as never given.
    void lenientValues_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("unknown colour theme") << QByteArray(R"({"color_theme":"sepia"})") << QByteArray("{}");
        QTest::newRow("colour theme of another type") << QByteArray(R"({"color_theme":1})") << QByteArray("{}");
        QTest::newRow("number that does not parse") << QByteArray(R"({"rounded_card":"round"})") << QByteArray("{}");
        // Spaces are removed before parsing, inner ones too: " 1 2 " becomes "12" and is written
        // as 12.0.
        QTest::newRow("number from text") << QByteArray(R"({"rounded_card":" 1 2 "})") << QByteArray(R"({"rounded_card":12.0})");
        // A null is read as an absent key and is not written back as null.
        QTest::newRow("nulls are absent") << QByteArray(R"({"preset":null,"caps":null,"level_1":null,"maps":null})")
                                          << QByteArray("{}");
    }

    void lenientValues()
    {
        QFETCH(QByteArray, json);
        QFETCH(QByteArray, written);
        QCOMPARE(DesignConfig::fromJson(parse(json)).toJson(), parse(written));
    }

    // Upper case is the default and only a clear "off" ends it: false, 0, or the words off, no, 0
    // and false in whatever case. Everything else gives true, even values that make no sense here.
    void caps_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("upperCase");
        QTest::newRow("absent") << QByteArray("{}") << true;
        QTest::newRow("true") << QByteArray(R"({"caps":true})") << true;
        QTest::newRow("false") << QByteArray(R"({"caps":false})") << false;
        QTest::newRow("1") << QByteArray(R"({"caps":1})") << true;
        QTest::newRow("0") << QByteArray(R"({"caps":0})") << false;
        // Only the numbers 0 and 1 act as switches. 2 is not understood and falls back to the
        // default, which happens to be true as well.
        QTest::newRow("2 is not a switch word") << QByteArray(R"({"caps":2})") << true;
        QTest::newRow("\"yes\"") << QByteArray(R"({"caps":"yes"})") << true;
        QTest::newRow("\"On\"") << QByteArray(R"({"caps":"On"})") << true;
        QTest::newRow("\"OFF\" in capitals") << QByteArray(R"({"caps":"OFF"})") << false;
        QTest::newRow("\"No\"") << QByteArray(R"({"caps":"No"})") << false;
        QTest::newRow("\"0\"") << QByteArray(R"({"caps":"0"})") << false;
        QTest::newRow("\"False\"") << QByteArray(R"({"caps":"False"})") << false;
        QTest::newRow("unknown word") << QByteArray(R"({"caps":"maybe"})") << true;
        QTest::newRow("object") << QByteArray(R"({"caps":{}})") << true;
    }

    void caps()
    {
        QFETCH(QByteArray, json);
        QTEST(DesignConfig::fromJson(parse(json)).isDefaultUpperCase(), "upperCase");
    }

    void productImageShape_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("rectangle");
        QTest::newRow("rectangle") << QByteArray(R"({"product_image_shape":"rectangle"})") << true;
        // The comparison is exact, unlike that of `caps`: "Rectangle" is not recognised and gives
        // the square shape.
        QTest::newRow("capital first letter") << QByteArray(R"({"product_image_shape":"Rectangle"})") << false;
        QTest::newRow("square") << QByteArray(R"({"product_image_shape":"square"})") << false;
        QTest::newRow("absent") << QByteArray("{}") << false;
    }

    void productImageShape()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, rectangle);
        QCOMPARE(DesignConfig::fromJson(parse(json)).getProductImageShape(),
                 rectangle ? ProductImageShape::rectangle : ProductImageShape::square);
    }

    // The default names basic and holds all three presets as empty objects. They are present but
    // without values, which differs from an empty document, where the presets are absent and none
    // is selected.
    void defaultDesignConfigIsBasicWithEmptyPresets()
    {
        QCOMPARE(defaultDesignConfig().toJson(),
                 parse(R"({"preset":"basic","design_config_basic":{},"design_config_classic":{},"design_config_modern":{}})"));
        QVERIFY(defaultDesignConfig().isBasic());
    }

    void copyWithPresetsKeepsTheRest()
    {
        const DesignConfig config = DesignConfig::fromJson(fixture(QStringLiteral("design_config_full.json")));
        // The call sets all three presets at once. An std::nullopt removes a preset; it does not
        // mean "keep the one there is".
        const DesignConfig copy = config.copyWithPresets(DesignConfigBasic(), std::nullopt, std::nullopt);
        // The expected value is the original's own JSON with just the three presets edited, so a
        // change to any other key makes the comparison fail.
        Json expected = config.toJson();
        expected["design_config_basic"] = DesignConfigBasic().toJson();
        expected.erase("design_config_classic");
        expected.erase("design_config_modern");
        QCOMPARE(copy.toJson(), expected);
    }

    // The palettes and built-in defaults, value by value.
    void presetColors_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("constructor");
        QTest::addColumn<QString>("light");
        QTest::addColumn<QString>("dark");
        // Each row gives preset, key, and the value in a default-constructed full preset, in the
        // light palette and in the dark one. The first of these values is not simply the light
        // one. For classic it equals dark in each row; for basic it differs from light only in
        // plain_1, and for modern only in process. Small differences, such as basic success with
        // 42AF00 in light and 43AF00 in dark, are expected values and must not be evened out.
        const char *rows[][5] = {
            {"basic", "plain_1", "FFFFFF", "FEFEFE", "000000"},      {"basic", "plain_2", "000000", "000000", "FFFFFF"},
            {"basic", "basic_1", "F8F8F8", "F8F8F8", "202020"},      {"basic", "basic_2", "D8D8D8", "D8D8D8", "646464"},
            {"basic", "basic_3", "101010", "101010", "F8F8F8"},      {"basic", "dark_1", "606060", "606060", "606060"},
            {"basic", "superdark", "383838", "383838", "383838"},    {"basic", "light", "202020", "202020", "D8D8D8"},
            {"basic", "general", "FF1E1E", "FF1E1E", "FF4040"},      {"basic", "general_v2", "008D42", "008D42", "008D42"},
            {"basic", "secondary", "FEC001", "FEC001", "D4A000"},    {"basic", "secondary_v2", "FE9901", "FE9901", "FE9901"},
            {"basic", "green", "43AF00", "43AF00", "43AF00"},        {"basic", "error", "FF1E1E", "FF1E1E", "FF1E1E"},
            {"basic", "success", "42AF00", "42AF00", "43AF00"},      {"basic", "hint", "FFF1DC", "FFF1DC", "505050"},
            {"basic", "process", "FEC001", "FEC001", "FEC001"},
            {"classic", "basic_1", "F8F8F8", "080808", "F8F8F8"},    {"classic", "basic_2", "D8D8D8", "303030", "D8D8D8"},
            {"classic", "basic_3", "080808", "F8F8F8", "080808"},    {"classic", "dark_1", "808080", "808080", "808080"},
            {"classic", "dark_2", "686868", "686868", "686868"},     {"classic", "superdark", "303030", "D8D8D8", "303030"},
            {"classic", "plain_1", "000000", "FFFFFF", "000000"},    {"classic", "general", "D1B155", "977C2C", "D1B155"},
            {"classic", "secondary", "625225", "625225", "625225"},  {"classic", "tertiary", "F4B500", "F4B500", "F4B500"},
            {"classic", "hint", "FFF1DC", "FCFCFC", "FFF1DC"},       {"classic", "error", "D15555", "D15555", "D15555"},
            {"classic", "success", "51CF5E", "51CF5E", "51CF5E"},    {"classic", "process", "FFDC60", "CD9800", "FFDC60"},
            {"modern", "basic_1", "F0F0F0", "F0F0F0", "202020"},     {"modern", "basic_2", "D0D0D0", "D0D0D0", "D0D0D0"},
            {"modern", "basic_3", "202020", "202020", "F0F0F0"},     {"modern", "plain_1", "000000", "000000", "FFFFFF"},
            {"modern", "general", "FF6060", "FF6060", "490606"},     {"modern", "secondary", "FFDC60", "FFDC60", "CB552A"},
            {"modern", "tertiary", "FFEEB1", "FFEEB1", "FFEEB1"},    {"modern", "dark_1", "583030", "583030", "A34522"},
            {"modern", "green", "00740C", "00740C", "00740C"},       {"modern", "error", "7F0000", "7F0000", "FF4343"},
            {"modern", "success", "027F00", "027F00", "037F00"},     {"modern", "process", "5F4E11", "D8B845", "AB900A"},
            {"modern", "hint", "FFF1DC", "FFF1DC", "981F1F"},
        };
        for (const auto &row : rows) {
            // The row is named after preset and key, for example "basic plain_1", so a failure
            // points at a single entry of the table.
            QTest::addRow("%s %s", row[0], row[1]) << row[0] << row[1] << row[2] << row[3] << row[4];
        }
    }

    // Looks up one key in all three sources and compares the colours as one list, so a row passes
    // only if every source agrees with the table. Any preset name other than basic and classic is
    // taken as modern.
    void presetColors()
    {
        QFETCH(QString, preset);
        QFETCH(QString, key);
        QFETCH(QString, constructor);
        QFETCH(QString, light);
        QFETCH(QString, dark);
        QStringList values;
        if (preset == QLatin1String("basic")) {
            values = {hex(DesignConfigBasic().color(key)), hex(DesignConfigBasicOptional::light().color(key)),
                      hex(DesignConfigBasicOptional::dark().color(key))};
        } else if (preset == QLatin1String("classic")) {
            values = {hex(DesignConfigClassic().color(key)), hex(DesignConfigClassicOptional::light().color(key)),
                      hex(DesignConfigClassicOptional::dark().color(key))};
        } else {
            values = {hex(DesignConfigModern().color(key)), hex(DesignConfigModernOptional::light().color(key)),
                      hex(DesignConfigModernOptional::dark().color(key))};
        }
        // The parentheses keep the commas inside the braces from being read as separators between
        // macro arguments.
        QCOMPARE(values, (QStringList{rgbHex(constructor), rgbHex(light), rgbHex(dark)}));
    }

    // The counts 17, 14 and 13 equal the numbers of rows that presetColors has for basic, classic
    // and modern. A key added to a schema fails here until the count, and with it the table, is
    // brought up to date.
    void presetKeyCounts()
    {
        QCOMPARE(DesignConfigBasicOptional::presetSchema().colors.size(), std::size_t(17));
        QCOMPARE(DesignConfigClassicOptional::presetSchema().colors.size(), std::size_t(14));
        QCOMPARE(DesignConfigModernOptional::presetSchema().colors.size(), std::size_t(13));
        // A default-constructed preset has a value for each key of its schema, and the palettes
        // below are complete as well, although their type allows gaps.
        QVERIFY(DesignConfigBasic().isComplete());
        QVERIFY(DesignConfigClassicOptional::light().isComplete());
        QVERIFY(DesignConfigModernOptional::dark().isComplete());
        // Named fields read the values of their keys.
        QCOMPARE(DesignConfigBasic().colorPlainFFFFFF(), QColor(0xFF, 0xFF, 0xFF));
        // The digits in such a name are the built-in default, not a promise: the accessor returns
        // whatever the key holds now. fromOptionalTakesDefaultsForAbsentValues reads #123456
        // through colorGeneralD1B155.
        QCOMPARE(DesignConfigClassic().colorBasic080808(), QColor(0x08, 0x08, 0x08));
        QCOMPARE(DesignConfigModern().colorSecondaryFFDC60(), QColor(0xFF, 0xDC, 0x60));
        // The number in the name is not the size here: classic "basic" is 50, as its row in
        // presetTextStyles also states. Take sizes from the style and not from the accessor's
        // name.
        QCOMPARE(DesignConfigClassic().styleBasic60().fontSize, 50.0);
        QCOMPARE(DesignConfigModern().styleName42().fontSize, 42.0);
    }

    void presetTextStyles_data()
    {
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("family");
        QTest::addColumn<double>("size");
        QTest::addColumn<double>("spacing"); // 0: none
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("wght"); // 0: none
        QTest::addColumn<double>("wdth"); // 0: none
        // Heights are written as fractions because values such as 17.0 / 14 have no exact short
        // decimal form. A 0 for spacing or for an axis marks an absent value and works as a marker
        // because no style here stores a real 0.
        QTest::newRow("basic small") << "basic" << "small" << "Pragmatica" << 12.0 << 0.48 << 5.0 / 4 << 450.0 << 90.0;
        QTest::newRow("basic small_2") << "basic" << "small_2" << "Pragmatica" << 14.0 << 0.24 << 17.0 / 14 << 600.0 << 80.0;
        QTest::newRow("basic g_small_2") << "basic" << "g_small_2" << "Pragmatica" << 16.0 << 0.32 << 9.0 / 8 << 600.0 << 80.0;
        QTest::newRow("basic medium") << "basic" << "medium" << "Pragmatica" << 20.0 << 0.4 << 1.0 << 600.0 << 80.0;
        QTest::newRow("basic name") << "basic" << "name" << "Pragmatica" << 40.0 << -0.4 << 7.0 / 8 << 700.0 << 50.0;
        QTest::newRow("basic basic") << "basic" << "basic" << "Pragmatica" << 60.0 << -0.6 << 5.0 / 6 << 700.0 << 50.0;
        QTest::newRow("basic big") << "basic" << "big" << "Pragmatica" << 100.0 << -2.0 << 4.0 / 5 << 700.0 << 50.0;
        QTest::newRow("classic small") << "classic" << "small" << "Pragmatica" << 12.0 << 0.48 << 5.0 / 4 << 550.0 << 90.0;
        QTest::newRow("classic small_2") << "classic" << "small_2" << "Pragmatica" << 14.0 << 0.42 << 15.0 / 14 << 500.0 << 90.0;
        QTest::newRow("classic medium") << "classic" << "medium" << "Pragmatica" << 20.0 << 0.4 << 1.0 << 600.0 << 80.0;
        // This style and classic "big" set neither axis, while classic "title" uses the same
        // family with 400 and 60. The axes therefore cannot be derived from the family.
        QTest::newRow("classic name") << "classic" << "name" << "Helsa Display" << 50.0 << -1.0 << 1.0 << 0.0 << 0.0;
        QTest::newRow("classic basic") << "classic" << "basic" << "Pragmatica" << 50.0 << -0.5 << 1.0 << 378.0 << 65.0;
        QTest::newRow("classic big") << "classic" << "big" << "Helsa Display" << 110.0 << -2.2 << 9.0 / 11 << 0.0 << 0.0;
        QTest::newRow("classic title") << "classic" << "title" << "Helsa Display" << 70.0 << -1.4 << 6.0 / 7 << 400.0 << 60.0;
        QTest::newRow("modern small") << "modern" << "small" << "Pragmatica" << 12.0 << 0.48 << 5.0 / 4 << 550.0 << 90.0;
        QTest::newRow("modern small_2") << "modern" << "small_2" << "Pragmatica" << 14.0 << 0.56 << 15.0 / 14 << 650.0 << 80.0;
        QTest::newRow("modern medium") << "modern" << "medium" << "Pragmatica" << 20.0 << 0.8 << 1.0 << 650.0 << 80.0;
        QTest::newRow("modern name") << "modern" << "name" << "Pragmatica" << 42.0 << 0.0 << 20.0 / 21 << 800.0 << 60.0;
        QTest::newRow("modern basic") << "modern" << "basic" << "Pragmatica" << 60.0 << 0.0 << 5.0 / 6 << 800.0 << 60.0;
        QTest::newRow("modern big") << "modern" << "big" << "Pragmatica" << 100.0 << -1.0 << 4.0 / 5 << 760.0 << 55.0;
    }

    void presetTextStyles()
    {
        QFETCH(QString, preset);
        QFETCH(QString, key);
        QFETCH(double, size);
        QFETCH(double, spacing);
        QFETCH(double, height);
        QFETCH(double, wght);
        QFETCH(double, wdth);
        // The default-constructed preset, light and dark must all have the same text styles; the
        // palettes differ in colours only. One row therefore covers three objects.
        QList<std::optional<TextStyle>> styles;
        if (preset == QLatin1String("basic")) {
            styles = {DesignConfigBasic().textStyle(key), DesignConfigBasicOptional::light().textStyle(key),
                      DesignConfigBasicOptional::dark().textStyle(key)};
        } else if (preset == QLatin1String("classic")) {
            styles = {DesignConfigClassic().textStyle(key), DesignConfigClassicOptional::light().textStyle(key),
                      DesignConfigClassicOptional::dark().textStyle(key)};
        } else {
            styles = {DesignConfigModern().textStyle(key), DesignConfigModernOptional::light().textStyle(key),
                      DesignConfigModernOptional::dark().textStyle(key)};
        }
        for (const auto &style : styles) {
            // A failed QVERIFY returns from the test, so the arrows below are reached only with a
            // style present.
            QVERIFY(style.has_value());
            QTEST(style->fontFamily, "family");
            QCOMPARE(style->fontFamilyFallback, QStringList{QStringLiteral("Pragmatica")});
            QCOMPARE(style->fontSize, size);
            // The marker 0 demands that no spacing is stored at all; a stored 0.0 would fail. The
            // branch is also needed because qFuzzyCompare works relative to the size of its
            // arguments and is of no use against zero.
            if (spacing == 0) {
                QVERIFY(!style->letterSpacing.has_value());
            } else {
                QVERIFY(qFuzzyCompare(*style->letterSpacing, spacing));
            }
            QVERIFY(qFuzzyCompare(*style->height, height));
            // An axis that the style does not set is read as 0, which matches the marker used in
            // the table.
            QCOMPARE(style->variation(QStringLiteral("wght")).value_or(0), wght);
            QCOMPARE(style->variation(QStringLiteral("wdth")).value_or(0), wdth);
        }
    }

    // Full basic and classic presets carry an empty `languages` object, but a full modern one has
    // none and leaves the key out. Code that handles all presets must therefore check for it even
    // on a full object.
    void languagesDefaults()
    {
        QCOMPARE(DesignConfigBasic().toJson().at("languages"), Json::object());
        QCOMPARE(DesignConfigClassic().toJson().at("languages"), Json::object());
        QVERIFY(!DesignConfigModern().toJson().contains("languages"));
        QVERIFY(!DesignConfigBasicOptional().toJson().contains("languages"));
    }

    // A full object written to JSON, read as an optional object and made full again with the
    // built-in defaults keeps every value.
    void fullObjectRoundTrips()
    {
        // The light palette gives plain_1 as FEFEFE while the built-in default is FFFFFF. If the
        // value were lost on the way through JSON, fromOptional would fill in the default and the
        // comparison would fail.
        const DesignConfigBasicOptional basicLight = DesignConfigBasicOptional::light();
        const DesignConfigBasic basic = DesignConfigBasic::fromOptional(basicLight);
        QCOMPARE(DesignConfigBasic::fromOptional(DesignConfigBasicOptional::fromJson(basic.toJson())).toJson(),
                 basic.toJson());
        const DesignConfigClassic classic;
        QCOMPARE(DesignConfigClassic::fromOptional(DesignConfigClassicOptional::fromJson(classic.toJson())).toJson(),
                 classic.toJson());
        // Dark modern differs from the defaults in many keys, for example general with 490606
        // against FF6060, so lost values cannot hide behind the defaults.
        const DesignConfigModern modern = DesignConfigModern::fromOptional(DesignConfigModernOptional::dark());
        const DesignConfigModern back = DesignConfigModern::fromOptional(DesignConfigModernOptional::fromJson(modern.toJson()));
        QCOMPARE(back.toJson(), modern.toJson());
        // Compares the styles themselves too, key by key from the schema, so equality does not
        // rest on the JSON form alone.
        for (const auto &key : DesignConfigModernOptional::presetSchema().textStyles) {
            QCOMPARE(back.textStyle(QString::fromLatin1(key.key)), modern.textStyle(QString::fromLatin1(key.key)));
        }
    }

    void fromOptionalTakesDefaultsForAbsentValues()
    {
        const auto optional = DesignConfigClassicOptional::fromJson(
            parse("{\"general\":\"#123456\",\"title\":{\"font_family\":\"Brand\",\"size\":64}}"));
        // The second argument supplies whatever `optional` lacks. The other calls in these tests
        // leave it out and get the built-in defaults.
        const DesignConfigClassic full = DesignConfigClassic::fromOptional(optional, DesignConfigClassic());
        QVERIFY(full.isComplete());
        QCOMPARE(full.colorGeneralD1B155(), QColor(0x12, 0x34, 0x56));
        // The document does not mention this colour, so 080808 comes from the default-constructed
        // preset; the light palette would have given F8F8F8.
        QCOMPARE(full.colorBasic080808(), QColor(0x08, 0x08, 0x08));
        QCOMPARE(full.styleTitle70().fontFamily, QStringLiteral("Brand"));
        QCOMPARE(full.styleBig110().fontFamily, QStringLiteral("Helsa Display"));
        // The document has no `languages` either, and the empty one of the default is taken over.
        QVERIFY(full.languages.has_value());
    }

    // A preset silently drops colour keys outside its schema, here plain_2 and light, which modern
    // does not have. This differs from the top level of DesignConfig, where unknown keys are kept.
    void presetDropsKeysItDoesNotHave()
    {
        const auto modern = DesignConfigModernOptional::fromJson(parse("{\"plain_2\":\"#000000\",\"light\":\"#FFFFFF\",\"general\":\"#010203\"}"));
        QCOMPARE(modern.toJson(), parse("{\"general\":\"#ff010203\"}"));
    }

    void colorStyleOverlay_data()
    {
        QTest::addColumn<QByteArray>("colorStyles");
        QTest::addColumn<QString>("basicLight");
        QTest::addColumn<QString>("classicGeneral");
        QTest::addColumn<QString>("modernGeneral");
        // Only basic has a key "light". The other two columns show the general colour of each
        // light palette, which must stay as it was.
        QTest::newRow("light reaches basic only") << QByteArray("{\"light\":\"#ABCDEF\"}") << "#ffabcdef" << "#ff977c2c" << "#ffff6060";
        QTest::newRow("general reaches every preset") << QByteArray("{\"general\":\"#010203\"}") << "#ff202020" << "#ff010203"
                                                      << "#ff010203";
        // ColorStyles may hold colours that belong to no preset. The overlay skips them, so all
        // three columns show plain palette values.
        QTest::newRow("keys no preset has reach none") << QByteArray("{\"bottombar_icon\":\"#010203\",\"order_error\":\"#010203\"}")
                                                       << "#ff202020" << "#ff977c2c" << "#ffff6060";
    }

    void colorStyleOverlay()
    {
        QFETCH(QByteArray, colorStyles);
        const auto styles = ColorStyles::fromJson(parse(colorStyles));
        QTEST(hex(DesignConfigBasicOptional::light().copyWithColorStyle(styles).color(u"light")), "basicLight");
        QTEST(hex(DesignConfigClassicOptional::light().copyWithColorStyle(styles).color(u"general")), "classicGeneral");
        QTEST(hex(DesignConfigModernOptional::light().copyWithColorStyle(styles).color(u"general")), "modernGeneral");
        // Checks the output as well: a key skipped by the overlay must not appear when the preset
        // is written.
        QVERIFY(!DesignConfigModernOptional::light().copyWithColorStyle(styles).toJson().contains("bottombar_icon"));
    }

    // An overlay replaces the styles a preset already has and adds none. "title" changes classic
    // but does not appear in basic, and styles and colours the overlay does not name stay as they
    // were.
    void fontStyleOverlay()
    {
        const auto styles = FontStyles::fromJson(parse(R"({"title":{"font_family":"Brand Serif","size":72},"small":{"font_family":"Brand Sans"}})"));
        const auto classic = DesignConfigClassicOptional::dark().copyWithFontStyle(styles);
        QCOMPARE(classic.textStyle(u"title")->fontFamily, QStringLiteral("Brand Serif"));
        QCOMPARE(classic.textStyle(u"title")->fontSize, 72.0);
        QCOMPARE(classic.textStyle(u"small")->fontFamily, QStringLiteral("Brand Sans"));
        // The whole style is replaced: no size from the palette.
        QVERIFY(!classic.textStyle(u"small")->fontSize.has_value());
        const auto basic = DesignConfigBasicOptional::light().copyWithFontStyle(styles);
        QVERIFY(!basic.textStyle(u"title").has_value());
        QCOMPARE(basic.textStyle(u"small")->fontFamily, QStringLiteral("Brand Sans"));
        QCOMPARE(basic.textStyle(u"g_small_2"), DesignConfigBasicOptional::light().textStyle(u"g_small_2"));
        QCOMPARE(basic.color(u"plain_1"), DesignConfigBasicOptional::light().color(u"plain_1"));
    }

    // An absent overlay and one without values both leave the preset unchanged. An empty field in
    // an overlay means "keep", so an overlay cannot be used to clear a value.
    void overlaysOfNothingKeepTheObject()
    {
        const auto light = DesignConfigBasicOptional::light();
        QCOMPARE(light.copyWithFontStyle(std::nullopt).toJson(), light.toJson());
        QCOMPARE(light.copyWithColorStyle(std::nullopt).toJson(), light.toJson());
        QCOMPARE(light.copyWithColorStyle(ColorStyles()).toJson(), light.toJson());
    }

    void languagesRoundTrip()
    {
        const Json json = parse(R"({"languages":{"ru":{"small":{"font_family":"A","size":12}},"kk":{}}})");
        const auto basic = DesignConfigBasicOptional::fromJson(json);
        // A language without styles still counts: "kk" is kept as an empty entry and is written
        // back as an empty object.
        QCOMPARE(basic.languages->size(), 2);
        QCOMPARE(basic.toJson().at("languages").at("ru").at("small").at("font_family"), Json("A"));
        QCOMPARE(basic.toJson().at("languages").at("kk"), Json::object());
    }
};

GS_TEST_MAIN(TestDesignConfig)
#include "test_design_config.moc"
