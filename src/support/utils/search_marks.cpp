/*
 * Builds the marked text hit by hit, escaping each piece separately so that the caller's `open`
 * and `close` stay markup while the text itself cannot add any.
 */
#include "support/utils/search_marks.h"

QString SearchMarks::marked(const QString &text, const QString &search, const QString &open, const QString &close)
{
    QString result;
    qsizetype from = 0;
    // An empty search would match without moving `from`, so it skips the loop.
    while (!search.isEmpty()) {
        const qsizetype at = text.indexOf(search, from, Qt::CaseInsensitive);
        if (at < 0) {
            break;
        }
        result += text.mid(from, at - from).toHtmlEscaped() + open + text.mid(at, search.size()).toHtmlEscaped() + close;
        from = at + search.size();
    }
    result += text.mid(from).toHtmlEscaped();
    return result.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
}
