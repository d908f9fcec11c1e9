#pragma once

#include "previews/contact_sheet.h"

#include <QList>
#include <QString>

#include <memory>

class Config;

// Draws the screen as a guest and the staff see it, without a POS: every sample display context
// and the alerts and service dialogs, in every design preset and colour theme at both design
// sizes, into PNG files, plus an index.html contact sheet of them.
//
// It runs the application's own views and services in a window nobody looks at, with a data
// folder of its own that is removed afterwards: nothing is read from or written to the screen's
// data, and no link, log shipping or error report starts.
//
//     guest-screen --render-previews=DIR [--build-config=FILE] [--preview-samples=DIR]
//
// With the design check (DesignCheck) on, every picture's texts are checked as well; the
// findings go to standard output, a line each, and, when pictures are written, to
// design-check.txt beside them and as marks on the contact sheet:
//
//     guest-screen --check-design [--render-previews=DIR] [--build-config=FILE] [--preview-samples=DIR]
class PreviewRenderer {
public:
    struct Options {
        // Where the pictures and the contact sheet go; empty with the check alone: none written.
        QString outputDirectory;
        // A build configuration document to draw; empty: the one compiled in.
        QString buildConfigFile;
        // A samples folder (see PreviewSamples); empty: the shipped samples.
        QString samplesDirectory;
        // Check every picture's texts (clipped, overlapping, covered, outside, contrast).
        bool checkDesign = false;
    };

    // Exit statuses.
    static constexpr int kDone = 0;
    // Some picture could not be drawn or written.
    static constexpr int kRenderFailed = 1;
    // The build configuration, the samples or the output folder cannot be used: nothing drawn.
    static constexpr int kBadInput = 2;
    // With the design check: the statuses are kDone when nothing was found, kFindings with a
    // finding, kBadInput for input it cannot read or a picture it cannot draw.
    static constexpr int kFindings = 1;

    // The environment that drawing offscreen needs; call before the application object exists.
    static void prepareEnvironment();

    // Draws everything, and reports on standard output and standard error. Returns the exit
    // status. Needs the application object and the GuestScreen QML module.
    static int run(std::shared_ptr<Config> config, const Options &options);
};
