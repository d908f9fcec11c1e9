#pragma once

#include "quorel/models/build_config.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>

// Makes the font families that the build configuration's text styles name available to Qt at
// run time. A family the application ships (listed in its font manifest) is left alone; any other
// is taken from the font assets ("assets/fonts/<family>...") or, failing that, from a font file
// named after it in the documents directory, and registered with QFontDatabase. When the file's
// own family name differs from the name the design uses, that name is made a substitute for it.
//
// A family that cannot be found or registered is logged and skipped; the styles then draw with
// their fallback family.
class FontsLoader {
public:
    // Loads the families of `buildConfig`, one after another.
    static QCoro::Task<> loadFonts(BuildConfig buildConfig);

    // Registers every font file of the font manifest (the families the application ships); the
    // number of files registered.
    static int loadShippedFonts();

    // Family names in the preset objects of the general design and of every localization and
    // brand, in order, without duplicates.
    static QStringList extractFontFamilies(const BuildConfig &buildConfig);
    // Every string value of a "font_family" key at any depth of `json`.
    static QStringList findFontFamilies(const Json &json);
    // Compiled-in assets under "assets/fonts", as "assets/fonts/...".
    static QStringList getFontsAssets();
    // The font manifest (asset "assets/FontManifest.json"): a list of objects with a "family".
    static Json getFontManifest();
    // Files of the documents directory whose name is "<name>.ttf" or "<name>.otf".
    static QStringList getLocalFonts();
    // The plain files directly inside `directory` (no folders, no links).
    static QStringList getAllFilesFromDir(const QString &directory);

    static QString manifestAsset() { return QStringLiteral("assets/FontManifest.json"); }
};
