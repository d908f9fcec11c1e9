/*
 * Registers the fonts that the design names with Qt's font database, which needs the GUI
 * application object to exist. loadFonts collects family names from the presets of the general
 * design, the localizations and their brands, passes over families the font manifest lists, and
 * looks for the others first among the compiled-in assets, then in the documents folder.
 * loadShippedFonts covers the other side: it registers the files the manifest itself points to.
 * Problems with a single font are logged and the work goes on with the next one.
 */
#include "quorel/fonts/fonts_loader.h"

#include "support/app/app_assets.h"
#include "support/app/app_paths.h"
#include "support/logger/logger_extension.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>

namespace {

// Keeps the order of first appearance, which is the order in which loadFonts later registers the
// families.
void appendUnique(QStringList &list, const QStringList &items)
{
    for (const QString &item : items) {
        if (!list.contains(item)) {
            list.append(item);
        }
    }
}

// Works on the JSON form of the design, so one recursive search finds the families at any depth of
// nested objects. A preset missing from that form is searched as an empty object and adds nothing.
void collectPresetFamilies(QStringList &families, const DesignConfig &design)
{
    const Json json = design.toJson();
    for (const char *key : DesignConfig::presetKeys) {
        auto it = json.find(key);
        appendUnique(families, FontsLoader::findFontFamilies(it != json.end() ? *it : Json::object()));
    }
}

QString fileName(const QString &path)
{
    // Without a slash lastIndexOf gives -1, so the cut starts at 0 and the whole text is returned.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool manifestHasFamily(const Json &manifest, const QString &family)
{
    for (const Json &entry : manifest) {
        if (!entry.is_object()) {
            continue;
        }
        auto name = entry.find("family");
        if (name != entry.end() && name->is_string()
            && JsonText::toQString(name->get_ref<const std::string &>()).contains(family)) {
            return true;
        }
    }
    return false;
}

// Registers font bytes; when the file's family is named otherwise than the design names it, the
// design's name becomes a substitute for it. The families of the file, empty when Qt refused it.
QStringList registerFont(const QString &family, const QByteArray &bytes)
{
    const int id = QFontDatabase::addApplicationFontFromData(bytes);
    if (id < 0) {
        return {};
    }
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (!families.isEmpty() && !families.contains(family)) {
        QFont::insertSubstitutions(family, families);
    }
    return families;
}

std::optional<QByteArray> readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.readAll();
}

} // namespace

QStringList FontsLoader::findFontFamilies(const Json &json)
{
    QStringList families;
    if (!json.is_object()) {
        return families;
    }
    for (auto it = json.begin(); it != json.end(); ++it) {
        if (it.key() == "font_family" && it->is_string()) {
            appendUnique(families, {JsonText::toQString(it->get_ref<const std::string &>())});
        } else {
            appendUnique(families, findFontFamilies(it.value()));
        }
    }
    return families;
}

QStringList FontsLoader::extractFontFamilies(const BuildConfig &buildConfig)
{
    QStringList families;
    collectPresetFamilies(families, buildConfig.generalConfig.designConfig);
    for (const Localization &localization : buildConfig.localizations) {
        collectPresetFamilies(families, localization.designConfig);
        for (const Brand &brand : localization.brands) {
            collectPresetFamilies(families, brand.config);
        }
    }
    logI(QStringLiteral("Founded fonts {") + families.join(QStringLiteral(", ")) + QLatin1Char('}'));
    return families;
}

QStringList FontsLoader::getFontsAssets()
{
    QStringList assets;
    const QString root = AppAssets::resourcePath(QStringLiteral("assets/fonts"));
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        // ":/assets/fonts/x.ttf" → "assets/fonts/x.ttf".
        assets.append(it.next().mid(2));
    }
    // The directory iterator promises no order. Sorting makes the first prefix match in loadFonts
    // the same on every run.
    assets.sort();
    return assets;
}

Json FontsLoader::getFontManifest()
{
    const auto bytes = AppAssets::read(manifestAsset());
    // A missing manifest is not an error: with an empty list loadFonts skips no family and
    // loadShippedFonts registers nothing. A manifest that is there but is not a list throws, and
    // both of those callers catch it.
    if (!bytes) {
        return Json::array();
    }
    Json manifest = JsonText::parse(*bytes);
    if (!manifest.is_array()) {
        throw JsonDecodeError({}, "font manifest: expected list, got " + JsonText::typeName(manifest));
    }
    return manifest;
}

// Looks at the folder itself, without subfolders or symbolic links. Sorting by name fixes which
// file wins when several would fit a family.
QStringList FontsLoader::getAllFilesFromDir(const QString &directory)
{
    QStringList files;
    const QDir dir(directory);
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::NoSymLinks, QDir::Name)) {
        files.append(info.absoluteFilePath());
    }
    logI(QStringLiteral("Found %1 files in local dir").arg(files.size()));
    return files;
}

QStringList FontsLoader::getLocalFonts()
{
    QStringList fonts;
    for (const QString &path : getAllFilesFromDir(AppPaths::documentsDir())) {
        const QString name = fileName(path);
        const QStringList parts = name.split(QLatin1Char('.'));
        if (parts.size() >= 2 && (parts[1] == QLatin1String("ttf") || parts[1] == QLatin1String("otf"))) {
            logI(QStringLiteral("Found font ") + name + QStringLiteral(" files in local dir"));
            fonts.append(path);
        }
    }
    return fonts;
}

// There is no suspension point inside, so the fonts are registered by the time the caller gets the
// task back.
QCoro::Task<> FontsLoader::loadFonts(BuildConfig buildConfig)
{
    QStringList families;
    QStringList assets;
    Json manifest = Json::array();
    QStringList localFonts;
    // All inputs are gathered before the first registration, so an exception in any of them leaves
    // the font database untouched.
    try {
        families = extractFontFamilies(buildConfig);
        assets = getFontsAssets();
        manifest = getFontManifest();
        localFonts = getLocalFonts();
    } catch (const std::exception &error) {
        logE(QStringLiteral("Fonts not loaded"), error);
        co_return;
    }

    for (const QString &family : families) {
        // Families the manifest lists are left to loadShippedFonts; registering them here too
        // would load the same font twice.
        if (manifestHasFamily(manifest, family)) {
            logT(QStringLiteral("Skip font family ") + family + QStringLiteral(" from FontManifest"));
            continue;
        }
        std::optional<QByteArray> bytes;
        const QString prefix = QStringLiteral("assets/fonts/") + family;
        for (const QString &asset : assets) {
            if (asset.startsWith(prefix)) {
                bytes = AppAssets::read(asset);
                break;
            }
        }
        // Reached both when no asset matched and when the matching one could not be read; the
        // documents folder is the last resort for either.
        if (!bytes) {
            logW(QStringLiteral("Not found asset for font family ") + family + QStringLiteral(" trying load in local"));
            QString local;
            for (const QString &path : localFonts) {
                const QString name = fileName(path);
                if (name.left(name.indexOf(QLatin1Char('.'))) == family) {
                    local = path;
                    break;
                }
            }
            if (local.isEmpty()) {
                continue;
            }
            logI(QStringLiteral("Found local file for font family ") + fileName(local));
            bytes = readFile(local);
            if (!bytes) {
                logE(QStringLiteral("Font file not readable [%1]").arg(local));
                continue;
            }
        }
        const QStringList registered = registerFont(family, *bytes);
        if (registered.isEmpty()) {
            logE(QStringLiteral("Font family not registered [%1]").arg(family));
            continue;
        }
        logI(QStringLiteral("Font family [%1] registered as [%2]").arg(family, registered.join(QStringLiteral(", "))));
    }
}

// Returns the number of font files registered, not of families: a family with three files adds
// three. An unreadable manifest gives 0. Entries of an unexpected shape are passed over silently,
// while a file that is missing or refused by Qt is logged and not counted.
int FontsLoader::loadShippedFonts()
{
    Json manifest;
    try {
        manifest = getFontManifest();
    } catch (const std::exception &error) {
        logE(QStringLiteral("Font manifest not readable"), error);
        return 0;
    }
    int count = 0;
    for (const Json &entry : manifest) {
        if (!entry.is_object()) {
            continue;
        }
        auto fonts = entry.find("fonts");
        if (fonts == entry.end() || !fonts->is_array()) {
            continue;
        }
        for (const Json &font : *fonts) {
            auto asset = font.is_object() ? font.find("asset") : font.end();
            // The order of the tests matters: asset is dereferenced only after the entry has
            // proved to be an object that has the key.
            if (!font.is_object() || asset == font.end() || !asset->is_string()) {
                continue;
            }
            const QString path = JsonText::toQString(asset->get_ref<const std::string &>());
            // The font database keeps the bytes for the whole run: they stay where the
            // program holds them, and only the parts a text needs are ever read.
            const auto bytes = AppAssets::view(path);
            if (bytes && QFontDatabase::addApplicationFontFromData(*bytes) >= 0) {
                ++count;
            } else {
                logE(QStringLiteral("Shipped font not registered [%1]").arg(path));
            }
        }
    }
    return count;
}
