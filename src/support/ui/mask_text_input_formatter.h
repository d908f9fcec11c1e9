#pragma once

#include "support/ui/text_editing_value.h"

#include <QChar>
#include <QHash>
#include <QRegularExpression>
#include <QString>

#include <optional>

// Which mask characters are input slots, and what each slot accepts: one character that the
// regular expression matches.
using MaskFilter = QHash<QChar, QRegularExpression>;

// Keeps a text field in the shape of a mask. Mask characters that are keys of the filter are
// slots for one character of the user each; every other mask character is a literal that the
// formatter writes itself ("+7 (###) ###-##-##" with '#' taking a digit). The formatter keeps the
// user's characters without the literals (the unmasked text) and rebuilds the masked text from
// them after each edit of the field: characters that a slot does not accept are dropped, as are
// those beyond the last slot, and trailing literals are left out until a character follows them.
//
// The field reports each edit as the value before and the value after it; the formatter works out
// which part of the old text was replaced by what, maps that onto the unmasked text, and returns
// the value the field should show instead, with the cursor after the edited place. An empty mask
// lets any text through unchanged.
class MaskTextInputFormatter {
public:
    MaskTextInputFormatter(const QString &mask, const MaskFilter &filter);

    // The value the field shows after the user turned oldValue into newValue: the masked text and
    // a collapsed selection. The same call made again, or made again with the returned value as
    // the old one (a field that reports the value it was just given), returns the same value and
    // changes nothing.
    TextEditingValue formatEditUpdate(const TextEditingValue &oldValue, const TextEditingValue &newValue);

    // Switches to another mask and filter and formats the current unmasked text with them, as if
    // it were typed into an empty field; returns the value the field should show.
    TextEditingValue updateMask(const QString &mask, const MaskFilter &filter);

    // Forgets the text and the remembered edit, for a field emptied from outside.
    void clear();

    QString getUnmaskedText() const { return m_unmasked; }
    QString getMaskedText() const { return m_masked; }
    QString mask() const { return m_mask; }
    // Number of slots of the mask: the most characters the unmasked text holds.
    int slotCount() const { return m_slotCount; }

private:
    // Where an edit replaced part of the old text: from start, replacedLength units of the old
    // text became insertedLength units of the new one.
    struct Edit {
        int start = 0;
        int replacedLength = 0;
        int insertedLength = 0;
    };

    void setMask(const QString &mask, const MaskFilter &filter);
    static Edit editBetween(const TextEditingValue &oldValue, const TextEditingValue &newValue);
    bool isSlot(QChar maskChar) const { return m_filter.contains(maskChar); }
    TextEditingValue format(const TextEditingValue &oldValue, const TextEditingValue &newValue);
    int dropPastedLeadingLiterals();
    int buildMaskedText(int targetCursor);

    QString m_mask;
    MaskFilter m_filter;
    int m_slotCount = 0;
    // One element per character of the user, in order; literals are never part of it.
    QString m_unmasked;
    QString m_masked;
    std::optional<TextEditingValue> m_lastOldValue;
    std::optional<TextEditingValue> m_lastNewValue;
    std::optional<TextEditingValue> m_lastResult;
};
