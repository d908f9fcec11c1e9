#pragma once

#include <QList>
#include <QRect>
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
    // What the design check found in it, marked on the sheet; where, in window pixels.
    struct Mark {
        QRect rect;
        QString line;
    };
    QList<Mark> marks;
};

// The contact sheet of the previews: one HTML page that shows every picture, a section per
// preset, theme and size in the order they were drawn, each picture captioned and linked to its
// full size. A picture's marks (design check findings) are framed over it, the finding in the
// frame's tooltip and below the picture.
namespace ContactSheet {
QString html(const QString &title, const QList<PreviewPicture> &pictures);
}
