#pragma once

#include <QMetaType>
#include <QString>

#include <algorithm>

// The content of a text field at one moment: its text and its selection. The selection runs from
// the base (where it was started) to the extent (where it was ended, the cursor); both are
// positions between UTF-16 units of the text. A collapsed selection (base equal to extent) is a
// plain cursor. A selection with a negative end is invalid: the field has no selection at all,
// as after its text was set from outside.
struct TextEditingValue {
    QString text;
    int selectionBase = -1;
    int selectionExtent = -1;

    static TextEditingValue collapsed(const QString &text, int cursor) { return {text, cursor, cursor}; }

    int selectionStart() const { return std::min(selectionBase, selectionExtent); }
    int selectionEnd() const { return std::max(selectionBase, selectionExtent); }
    bool isSelectionValid() const { return selectionStart() >= 0; }
    bool isSelectionCollapsed() const { return selectionBase == selectionExtent; }

    bool operator==(const TextEditingValue &other) const = default;
};

Q_DECLARE_METATYPE(TextEditingValue)
