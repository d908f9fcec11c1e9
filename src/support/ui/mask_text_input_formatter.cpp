#include "support/ui/mask_text_input_formatter.h"

#include <algorithm>

namespace {

// Whether replacing `replaced` units of the old text at `start` by `inserted` units of the new
// text at the same place turns the one into the other: both texts agree before and after it.
bool maskEditExplainsTexts(const QString &oldText, const QString &newText, int start, int replaced, int inserted)
{
    if (start < 0 || start + replaced > oldText.size() || start + inserted > newText.size()) {
        return false;
    }
    return QStringView(oldText).left(start) == QStringView(newText).left(start)
        && QStringView(oldText).mid(start + replaced) == QStringView(newText).mid(start + inserted);
}

} // namespace

MaskTextInputFormatter::MaskTextInputFormatter(const QString &mask, const MaskFilter &filter)
{
    setMask(mask, filter);
}

TextEditingValue MaskTextInputFormatter::formatEditUpdate(const TextEditingValue &oldValue,
                                                          const TextEditingValue &newValue)
{
    if (m_lastNewValue == newValue && (m_lastResult == oldValue || m_lastOldValue == oldValue)) {
        return *m_lastResult;
    }
    if (oldValue.text.isEmpty()) {
        m_unmasked.clear();
    }
    m_lastOldValue = oldValue;
    m_lastNewValue = newValue;
    m_lastResult = format(oldValue, newValue);
    return *m_lastResult;
}

TextEditingValue MaskTextInputFormatter::updateMask(const QString &mask, const MaskFilter &filter)
{
    setMask(mask, filter);
    const QString unmasked = m_unmasked;
    clear();
    return formatEditUpdate(TextEditingValue{}, TextEditingValue::collapsed(unmasked, int(unmasked.size())));
}

void MaskTextInputFormatter::clear()
{
    m_masked.clear();
    m_unmasked.clear();
    m_lastOldValue.reset();
    m_lastNewValue.reset();
    m_lastResult.reset();
}

void MaskTextInputFormatter::setMask(const QString &mask, const MaskFilter &filter)
{
    m_mask = mask;
    m_filter = filter;
    m_slotCount = int(std::count_if(m_mask.cbegin(), m_mask.cend(), [this](QChar c) { return isSlot(c); }));
}

MaskTextInputFormatter::Edit MaskTextInputFormatter::editBetween(const TextEditingValue &oldValue,
                                                                 const TextEditingValue &newValue)
{
    const int oldLength = int(oldValue.text.size());
    const int newLength = int(newValue.text.size());
    // Without a new selection the field's text was set as a whole: all of the old text is replaced.
    int selectionStart = 0;
    int selectionLength = oldLength;
    if (newValue.isSelectionValid()) {
        selectionStart = oldValue.isSelectionValid() ? std::min(oldValue.selectionStart(), oldLength) : 0;
        selectionLength = oldValue.isSelectionValid() ? std::min(oldValue.selectionEnd(), oldLength) - selectionStart : 0;
    }
    // What the new text gained or lost besides the selection that was replaced: a deletion with a
    // collapsed selection removes characters before the cursor (backspace).
    const int difference = newLength - (oldLength - selectionLength);
    const int removed = difference < 0 ? -difference : 0;
    const int added = std::max(difference, 0);
    Edit edit{std::max(0, selectionStart - removed), selectionLength + removed, added};
    if (newValue.isSelectionValid()
        && !maskEditExplainsTexts(oldValue.text, newValue.text, edit.start, edit.replacedLength, edit.insertedLength)) {
        // A deletion after the cursor (the Delete key) leaves the cursor where it was: the edit ends
        // at the new cursor, not at the old one.
        Edit atCursor = edit;
        atCursor.start = newValue.selectionStart() - added;
        if (maskEditExplainsTexts(oldValue.text, newValue.text, atCursor.start, atCursor.replacedLength,
                                  atCursor.insertedLength)) {
            return atCursor;
        }
    }
    return edit;
}

TextEditingValue MaskTextInputFormatter::format(const TextEditingValue &oldValue, const TextEditingValue &newValue)
{
    if (m_mask.isEmpty()) {
        m_masked = newValue.text;
        m_unmasked = newValue.text;
        return newValue;
    }

    const Edit edit = editBetween(oldValue, newValue);

    // The replaced part of the old masked text in unmasked characters: the filled slots before it
    // and inside it.
    int unmaskedStart = 0;
    int unmaskedLength = 0;
    int unaccounted = int(m_unmasked.size());
    const int replacedEnd = std::min(edit.start + edit.replacedLength, int(m_mask.size()));
    for (int position = 0; position < replacedEnd && unaccounted > 0; ++position) {
        if (!isSlot(m_mask[position])) {
            continue;
        }
        --unaccounted;
        if (position < edit.start) {
            ++unmaskedStart;
        } else {
            ++unmaskedLength;
        }
    }

    const bool wasEmpty = m_unmasked.isEmpty();
    const QString replacement = newValue.text.mid(edit.start, edit.insertedLength);
    m_unmasked.remove(unmaskedStart, unmaskedLength);
    m_unmasked.insert(unmaskedStart, replacement);
    int targetCursor = unmaskedStart + int(replacement.size());

    if (wasEmpty && m_unmasked.size() > 1) {
        targetCursor = std::max(0, targetCursor - dropPastedLeadingLiterals());
    }

    const int cursor = buildMaskedText(targetCursor);
    m_unmasked.truncate(m_slotCount);
    return TextEditingValue::collapsed(m_masked, cursor);
}

int MaskTextInputFormatter::dropPastedLeadingLiterals()
{
    // A formatted text pasted into the empty field starts with the literals the mask puts there.
    int count = 0;
    while (count < m_mask.size() && count < m_unmasked.size() && !isSlot(m_mask[count])
           && m_unmasked[count] == m_mask[count]) {
        ++count;
    }
    m_unmasked.remove(0, count);
    return count;
}

int MaskTextInputFormatter::buildMaskedText(int targetCursor)
{
    // targetCursor is a position in the unmasked text; the cursor goes before the character read
    // there, and back over the literals written since the character before it.
    m_masked.clear();
    int cursor = -1;
    int literalsSinceCharacter = 0;
    int read = 0;
    for (const QChar maskChar : std::as_const(m_mask)) {
        const auto slot = m_filter.constFind(maskChar);
        if (slot != m_filter.constEnd()) {
            while (read < m_unmasked.size() && !slot->match(QString(m_unmasked[read])).hasMatch()) {
                m_unmasked.remove(read, 1);
                if (read < targetCursor) {
                    --targetCursor;
                }
            }
            if (read < m_unmasked.size()) {
                if (read == targetCursor && cursor < 0) {
                    cursor = int(m_masked.size()) - literalsSinceCharacter;
                }
                m_masked += m_unmasked[read];
                ++read;
                literalsSinceCharacter = 0;
                continue;
            }
        }
        if (read >= m_unmasked.size()) {
            if (read == targetCursor && cursor < 0) {
                cursor = int(m_masked.size());
            }
            break;
        }
        m_masked += maskChar;
        ++literalsSinceCharacter;
    }
    // Literals are shown only in front of a character.
    m_masked.chop(literalsSinceCharacter);
    return cursor < 0 ? int(m_masked.size()) : std::min(cursor, int(m_masked.size()));
}
