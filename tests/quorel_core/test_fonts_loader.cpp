/*
 * Follows font families from a build configuration to Qt's font database. Family names are
 * gathered from the JSON, then tried against the shipped font manifest, the font assets and at
 * last the files in the documents folder; a font whose real name differs becomes a substitute for
 * the name the design uses. Results are judged by the log, by QFont::substitutes and by the family
 * QFontInfo resolves. Registered fonts and substitutes belong to the whole process and can outlive
 * a single test, so the rows with local files use family names of their own.
 */
#include "quorel/fonts/fonts_loader.h"
#include "quorel_test_json.h"
#include "support/app/app_assets.h"
#include "support/app/app_paths.h"
#include "test_support.h"
#include "test_main.h"

#include <QCoro/QCoroTask>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QtTest>

using quorel_test::parse;

namespace {

// A failed QVERIFY marks the running test as failed but returns from this helper only, so the
// caller carries on. The file is flushed and closed when it goes out of scope.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray shippedFont()
{
    return AppAssets::read(QStringLiteral("assets/fonts/OpenSans-Regular.ttf")).value_or(QByteArray());
}

// A build configuration whose basic preset names `family`.
BuildConfig designNaming(const QString &family)
{
    Json style = Json::object();
    style["font_family"] = JsonText::fromQString(family);
    Json document = Json::object();
    // Indexing creates the missing levels. The family has to sit in a preset section; one under
    // font_styles would not be collected.
    document["general_config"]["config"]["design_config_basic"]["small"] = style;
    return BuildConfig::fromJson(document);
}

} // namespace

class TestFontsLoader : public QObject {
    Q_OBJECT

private slots:
    void findFontFamilies_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("families");
        // A is met again under languages and keeps its first place. The order is that of the text:
        // with sorted keys big would come before small, and so B before A.
        QTest::newRow("nested objects, document order, no duplicates")
            << QByteArray(R"({"small":{"font_family":"A"},"big":{"font_family":"B"},"languages":{"ru":{"name":{"font_family":"C"},"x":{"font_family":"A"}}}})")
            << QStringList{"A", "B", "C"};
        QTest::newRow("lists and scalars yield nothing") << QByteArray(R"({"list":[{"font_family":"A"}],"size":12})") << QStringList{};
        // Only a string value counts as a name; an object under the same key is descended into
        // like any other.
        QTest::newRow("a font_family that is not a string is searched")
            << QByteArray(R"({"font_family":{"font_family":"Inner"}})") << QStringList{"Inner"};
        QTest::newRow("not an object") << QByteArray(R"(["font_family"])") << QStringList{};
    }

    void findFontFamilies()
    {
        QFETCH(QByteArray, json);
        QTEST(FontsLoader::findFontFamilies(parse(json)), "families");
    }

    void extractFontFamilies()
    {
        TestEnvironment env;
        // The result does not follow the text: the general presets come as basic, classic, modern
        // although modern is written first, then the localization's Local and its brand's Brand.
        // Top Level is left out because it is in no preset section, the font path shrinks to
        // Classic, and the second Basic is a duplicate.
        const BuildConfig config = BuildConfig::fromJson(parse(R"({
            "general_config": {"config": {
                "font_styles": {"title": {"font_family": "Top Level"}},
                "design_config_modern": {"big": {"font_family": "Modern"}},
                "design_config_basic": {"small": {"font_family": "Basic"},
                                        "languages": {"ru": {"small": {"font_family": "Basic Cyrillic"}}}},
                "design_config_classic": {"name": {"font_family": "fonts/Classic.ttf"}}}},
            "localizations": [{"config": {"design_config_basic": {"small": {"font_family": "Local"}}},
                               "brands": [{"config": {"design_config_modern": {"big": {"font_family": "Brand"}}}}]},
                              {"config": {"design_config_classic": {"big": {"font_family": "Basic"}}}}]})"));
        QCOMPARE(FontsLoader::extractFontFamilies(config),
                 (QStringList{"Basic", "Basic Cyrillic", "Classic", "Modern", "Local", "Brand"}));
        QVERIFY(env.log().contains(QStringLiteral("[FontsLoader.extractFontFamilies] Founded fonts {Basic, Basic Cyrillic, Classic, Modern, Local, Brand}")));
    }

    void fontAssetsAndManifest()
    {
        const QStringList assets = FontsLoader::getFontsAssets();
        QVERIFY(assets.contains(QStringLiteral("assets/fonts/OpenSans-Regular.ttf")));
        for (const QString &asset : assets) {
            QVERIFY(asset.startsWith(QStringLiteral("assets/fonts/")));
        }
        const Json manifest = FontsLoader::getFontManifest();
        QVERIFY(manifest.is_array());
        QCOMPARE(manifest.at(0).at("family"), Json("Open Sans"));
    }

    void localFonts()
    {
        TestEnvironment env;
        const QString documents = AppPaths::documentsDir();
        // Creates the documents folder along with a folder that has a font's extension; the count
        // of 6 logged below shows that folders are not taken for files.
        QDir().mkpath(documents + QStringLiteral("/Folder.ttf"));
        // Two of the six files qualify. The extension must be lower case, and a name with a
        // further dot, as in Brand.v2.otf, is passed over. Brand.ttf and Brand.TTF are separate
        // files only on a file system that tells case apart.
        for (const char *name : {"Brand.ttf", "Brand Serif.otf", "Brand.v2.otf", "Brand.TTF", "notes.txt", "noextension"}) {
            writeFile(documents + QLatin1Char('/') + QString::fromLatin1(name), "x");
        }
        QStringList names;
        for (const QString &path : FontsLoader::getLocalFonts()) {
            names.append(QFileInfo(path).fileName());
        }
        // Makes the comparison independent of the order in which the folder was listed; a blank
        // sorts before a dot, so Brand Serif.otf leads.
        names.sort();
        QCOMPARE(names, (QStringList{"Brand Serif.otf", "Brand.ttf"}));
        QVERIFY(env.log().contains(QStringLiteral("[FontsLoader.getAllFilesFromDir] Found 6 files in local dir")));
        QVERIFY(env.log().contains(QStringLiteral("[FontsLoader.getLocalFonts] Found font Brand.ttf files in local dir")));
    }

    void missingDocumentsDirectoryHasNoFiles()
    {
        TestEnvironment env;
        QCOMPARE(FontsLoader::getAllFilesFromDir(env.dataDir() + QStringLiteral("/none")), QStringList());
    }

    // Each row: the family a design names, a file in the documents folder, and what happens.
    void loadFonts_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("localFile");
        QTest::addColumn<QString>("content"); // "font", "garbage"
        QTest::addColumn<QStringList>("logged");
        QTest::addColumn<QString>("substitute"); // the file's family, "" when not registered

        QTest::newRow("shipped family is skipped")
            << "Open Sans" << "" << "" << QStringList{"[T] [FontsLoader.loadFonts] Skip font family Open Sans from FontManifest"} << "";
        // The manifest check accepts a part of a shipped family's name, so Sans is found in Open
        // Sans.
        QTest::newRow("a part of a shipped family's name is skipped")
            << "Sans" << "" << "" << QStringList{"Skip font family Sans from FontManifest"} << "";
        // OpenSans has no blank and is therefore no part of Open Sans, which lets it pass the
        // manifest check and reach the font assets, where file names such as OpenSans-Regular.ttf
        // carry it.
        QTest::newRow("font asset named after the family")
            << "OpenSans" << "" << "" << QStringList{"[I] [FontsLoader.loadFonts] Font family [OpenSans] registered as [Open Sans]"}
            << "Open Sans";
        // The file holds the bytes of the shipped font, so it registers as Open Sans, and the
        // design's own name can work only through a substitute.
        QTest::newRow("file in the documents folder")
            << "Guest Brand" << "Guest Brand.ttf" << "font"
            << QStringList{"[W] [FontsLoader.loadFonts] Not found asset for font family Guest Brand trying load in local",
                           "[I] [FontsLoader.loadFonts] Found local file for font family Guest Brand.ttf",
                           "Font family [Guest Brand] registered as [Open Sans]"}
            << "Open Sans";
        // The content is a real font; the name alone keeps it from being picked, as with
        // Brand.v2.otf in localFonts.
        QTest::newRow("versioned file name is not the family's")
            << "Guest Versioned" << "Guest Versioned.v2.otf" << "font"
            << QStringList{"Not found asset for font family Guest Versioned trying load in local"} << "";
        QTest::newRow("a file that is not a font")
            << "Guest Broken" << "Guest Broken.otf" << "garbage"
            << QStringList{"Found local file for font family Guest Broken.otf", "[E] [FontsLoader.loadFonts] Font family not registered [Guest Broken]"}
            << "";
        QTest::newRow("no file anywhere") << "Guest Missing" << "" << ""
                                          << QStringList{"Not found asset for font family Guest Missing trying load in local"} << "";
    }

    void loadFonts()
    {
        QFETCH(QString, family);
        QFETCH(QString, localFile);
        QFETCH(QString, content);
        QFETCH(QStringList, logged);
        QFETCH(QString, substitute);
        TestEnvironment env;
        if (!localFile.isEmpty()) {
            QDir().mkpath(AppPaths::documentsDir());
            writeFile(AppPaths::documentsDir() + QLatin1Char('/') + localFile,
                      content == QLatin1String("font") ? shippedFont() : QByteArray("not a font"));
        }
        // The local file has to be in place by now. waitFor runs the event loop until the
        // coroutine has ended, so its log lines can be checked right after.
        QCoro::waitFor(FontsLoader::loadFonts(designNaming(family)));
        for (const QString &line : logged) {
            QVERIFY2(env.log().contains(line), qPrintable(env.log().all()));
        }
        if (substitute.isEmpty()) {
            QVERIFY(!env.log().contains(QStringLiteral("registered as")));
            // Names containing Open are exempt from this check; among the rows without a
            // substitute that is Open Sans itself.
            QVERIFY(!QFont::substitutes(family).contains(QStringLiteral("Open Sans"), Qt::CaseInsensitive)
                    || family.contains(QStringLiteral("Open")));
        } else {
            QVERIFY(QFont::substitutes(family).contains(substitute, Qt::CaseInsensitive));
            // Text in the design's family now draws with the registered font.
            QCOMPARE(QFontInfo(QFont(family)).family(), substitute);
        }
        // Reads as an implication: a local file may be reported only in a row that put one there.
        QVERIFY(!env.log().contains(QStringLiteral("Found local file")) || !localFile.isEmpty());
    }

    // A family named only in a preset's "languages" overrides is loaded as well, and one failing
    // family does not stop the next.
    void languagesFamiliesAndFailuresInARow()
    {
        TestEnvironment env;
        QDir().mkpath(AppPaths::documentsDir());
        // The broken file belongs to the family named first, so the second one loads only if the
        // failure before it is passed over.
        writeFile(AppPaths::documentsDir() + QStringLiteral("/Row Broken.ttf"), "garbage");
        writeFile(AppPaths::documentsDir() + QStringLiteral("/Row Cyrillic.otf"), shippedFont());
        const BuildConfig config = BuildConfig::fromJson(parse(R"({"general_config":{"config":{"design_config_classic":{
            "big":{"font_family":"Row Broken"},
            "languages":{"ru":{"big":{"font_family":"Row Cyrillic"}}}}}}})"));
        QCoro::waitFor(FontsLoader::loadFonts(config));
        QVERIFY(env.log().contains(QStringLiteral("Font family not registered [Row Broken]")));
        QVERIFY(env.log().contains(QStringLiteral("Font family [Row Cyrillic] registered as [Open Sans]")));
        QCOMPARE(QFontInfo(QFont(QStringLiteral("Row Cyrillic"))).family(), QStringLiteral("Open Sans"));
    }

    void shippedFontsRegister()
    {
        TestEnvironment env;
        // Open Sans in five weights and its bold condensed face, Roboto in three.
        QCOMPARE(FontsLoader::loadShippedFonts(), 9);
        // The five weights share one family name, so these checks could not tell that one is
        // missing; the returned count does.
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("Open Sans")));
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("Roboto")));
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("Open Sans Condensed")));
    }
};

GS_TEST_MAIN(TestFontsLoader)
#include "test_fonts_loader.moc"
