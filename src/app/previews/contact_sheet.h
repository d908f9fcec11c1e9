#pragma once

#include <QList>
#include <QSize>
#include <QString>

// One picture of the previews.
struct PreviewPicture {
    QString preset;
    QString theme;
    QSize size;
    // What it shows: a sample's name or a dialog's ("dialog-connect").
    QString state;
    // Its file name, relative to the contact sheet.
    QString file;
};

// The contact sheet of the previews: one HTML page that shows every picture, a section per
// preset, theme and size in the order they were drawn, each picture captioned and linked to its
// full size.
namespace ContactSheet {
QString html(const QString &title, const QList<PreviewPicture> &pictures);
}
