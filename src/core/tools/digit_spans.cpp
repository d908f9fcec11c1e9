/*
 * Walks the digit runs from left to right and keeps the text between them, so the pieces joined
 * together give the input again.
 */
#include "core/tools/digit_spans.h"

#include <QRegularExpression>

namespace DigitSpans {

QList<Span> split(const QString &text)
{
    static const QRegularExpression digitRun(QStringLiteral("[0-9]+"));
    QList<Span> spans;
    qsizetype from = 0;
    auto it = digitRun.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        // For "a12b" the run starts at 1, past from = 0, so "a" goes first.
        if (match.capturedStart() > from) {
            spans.append(Span{text.mid(from, match.capturedStart() - from), false});
        }
        spans.append(Span{match.captured(), true});
        from = match.capturedEnd();
    }
    if (from < text.size()) {
        spans.append(Span{text.mid(from), false});
    }
    return spans;
}

} // namespace DigitSpans
