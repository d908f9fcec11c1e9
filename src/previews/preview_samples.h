#pragma once

#include "core/models/app_context/app_context.h"
#include "core/models/payload/root_payload.h"

#include <QList>
#include <QString>

#include <optional>
#include <stdexcept>

// A folder of samples that previews draw, which a designer can copy and change:
//
//     contexts/NN-name.json   display contexts as the POS sends them, drawn in the order of
//                             their names; each picture is named after its file ("03-client")
//     connection.json         the connection payload that the status dialog describes (optional)
//     images/                 pictures that the contexts name by relative paths
//
// An image address without a scheme ("images/plov.svg") is taken relative to the folder; any
// other address is used as it is.
struct PreviewSamples {
    struct Sample {
        QString name;
        AppContext context;
    };

    // A sample that does not read: which file, and why.
    class Error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    QList<Sample> contexts;
    std::optional<RootPayload> connection;

    // The samples shipped with the program (compiled in).
    static QString shippedDirectory() { return QStringLiteral(":/assets/previews"); }

    // Reads the folder. Throws Error when a file does not read or no context is there.
    static PreviewSamples read(const QString &directory);

    // The first sample whose order is open, else the first sample: what dialogs are drawn over.
    const Sample &orderSample() const;

    // `address` as the views load it: relative paths turned into addresses within `directory`.
    static QString resolveImage(const QString &address, const QString &directory);
};
