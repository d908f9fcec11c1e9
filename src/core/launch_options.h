#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The program's own command-line options (they start with "--") and the arguments left for the
// launch payload.
struct LaunchOptions {
    QString configFile;            // --config=FILE
    bool windowed = false;         // --windowed: a normal window instead of full screen
    std::optional<int> screen;     // --screen=N: which monitor, by index
    QString screenName;            // --screen=NAME: which monitor, by output name (HDMI-1)
    QString screenshotDir;         // --screenshots=DIR: write a picture of the window to DIR
    std::optional<QString> previewDir; // --render-previews=DIR: draw the previews into DIR and exit
    bool checkDesign = false;      // --check-design: check every text the previews draw and exit
    QString buildConfigFile;       // --build-config=FILE: the build configuration the previews draw
    QString previewSamplesDir;     // --preview-samples=DIR: the samples the previews draw
    bool help = false;             // --help: print the options and exit
    bool version = false;          // --version: print the version and exit
    QStringList payloadArguments;  // everything else, in order
    // Options the program does not know, or own options with a value it cannot use: the
    // program names them and ends with `kUsageError` before it opens a window.
    QStringList unknownOptions;

    // Exit status of a command line the program cannot run with.
    static constexpr int kUsageError = 2;

    // `arguments` without the program name. The own options are taken out wherever they stand;
    // another argument starting with "--" is a piece of the payload while the payload's JSON
    // (it comes split at its blanks) is open, else an unknown option.
    static LaunchOptions parse(const QStringList &arguments);

    // What --help prints.
    static QString usage();
    // What --version prints: "guest-screen <version>".
    static QString versionText();
};
