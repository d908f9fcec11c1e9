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
    QString buildConfigFile;       // --build-config=FILE: the build configuration the previews draw
    QString previewSamplesDir;     // --preview-samples=DIR: the samples the previews draw
    QStringList payloadArguments;  // everything else, in order
    QStringList unknownOptions;    // own options with a value the program cannot use

    // `arguments` without the program name.
    static LaunchOptions parse(const QStringList &arguments);
};
