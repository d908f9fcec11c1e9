#pragma once

#include "support/debug/debug_payload.h"

#include <QColor>
#include <QList>
#include <QSet>
#include <QString>

// One drawn row of the debug data tree: an item's name, a simple value or a list's title.
struct DebugDataRow {
    enum class Kind { Name, Simple, ListTitle };

    Kind kind = Kind::Simple;
    // Where the row stands: "2" for the third item's name, "2/0/1" for a value inside it. A
    // list's path names it in the set of opened lists.
    QString path;
    // The boxes of opened lists around the row.
    int depth = 0;
    // Rich text: the text escaped, occurrences of the search on a red background, double spaces
    // kept.
    QString richText;
    QColor textColor;
    // Behind the whole text (a name or title that marks a match further in), or transparent.
    QColor background;
    // The gap above an item's name (none above the first) and below it.
    int gapBefore = 0;
    int gapAfter = 0;
    // Names 20, values and titles 16.
    int fontSize = 16;
    // Simple values can be selected; a tap on a list's title opens or closes it.
    bool selectable = false;
    bool tappable = false;
    bool opened = false;
    // The first row inside an opened list draws its box's top; the last, the bottoms of the
    // boxes it ends.
    bool opensBox = false;
    int closesBoxes = 0;
};

// The rows of the debug data tree for a search text and the set of opened lists. A list shows
// its children only while opened, whatever the search finds inside.
namespace DebugDataRows {

QList<DebugDataRow> build(const DebugPayload &payload, const QString &search, const QSet<QString> &opened);

// `text` escaped for rich text, with every occurrence of `search` (ignoring case) marked and its
// double spaces kept.
QString marked(const QString &text, const QString &search);

} // namespace DebugDataRows
