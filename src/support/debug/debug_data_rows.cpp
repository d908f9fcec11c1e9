/*
 * Flattens a payload's tree into rows in drawing order, each parent before its children. build
 * writes an item's name row and hands its values to RowBuilder, whose two methods call each other
 * to go down into opened lists. The search only colours rows and marks text; the set of opened
 * paths decides which children appear. Box edges are set after a list's rows are in place, since
 * only then is its last row known.
 */
#include "support/debug/debug_data_rows.h"

#include "support/utils/search_marks.h"

namespace {

const QColor kRed(0xF4, 0x43, 0x36);
const QColor kYellow(0xFF, 0xEB, 0x3B);

QColor withAlpha(QColor color, double alpha)
{
    color.setAlphaF(float(alpha));
    return color;
}

bool containsIgnoringCase(const QString &text, const QString &search)
{
    // QString::contains finds an empty string in any text, so an empty search is ruled out first.
    return !search.isEmpty() && text.contains(search, Qt::CaseInsensitive);
}

struct RowBuilder {
    const QString &search;
    const QSet<QString> &opened;
    QList<DebugDataRow> rows;

    void addValue(const DebugValue &value, const QString &path, int depth)
    {
        DebugDataRow row;
        row.path = path;
        row.depth = depth;
        row.background = Qt::transparent;
        if (!value.isList()) {
            row.kind = DebugDataRow::Kind::Simple;
            row.richText = DebugDataRows::marked(value.key() + QStringLiteral(": ") + value.value(), search);
            row.textColor = withAlpha(Qt::white, 0.54);
            row.selectable = true;
            rows.append(row);
            return;
        }
        row.kind = DebugDataRow::Kind::ListTitle;
        row.richText = DebugDataRows::marked(value.title(), search);
        row.textColor = withAlpha(kYellow, 0.8);
        // Red tells of a match hidden deeper: containsText also looks at the title, so a title
        // that matches itself is excluded here and gets its mark in richText alone.
        if (!search.isEmpty() && !containsIgnoringCase(value.title(), search) && value.containsText(search)) {
            row.background = withAlpha(kRed, 0.3);
        }
        row.opened = opened.contains(path);
        row.tappable = true;
        rows.append(row);
        // addChildren indexes the first and last new row, so it must not run for an empty list.
        if (row.opened && !value.children().empty()) {
            addChildren(value.children(), path, depth + 1);
        }
    }

    void addChildren(const std::vector<DebugValue> &children, const QString &path, int depth)
    {
        const qsizetype first = rows.size();
        for (size_t i = 0; i < children.size(); ++i) {
            addValue(children[i], path + QLatin1Char('/') + QString::number(i), depth);
        }
        rows[first].opensBox = true;
        // Adds up because several lists can end on one row: if an opened list's last child is
        // itself opened with children, the inner call gives the final row 1 and the outer call
        // makes it 2.
        rows.last().closesBoxes += 1;
    }
};

} // namespace

QString DebugDataRows::marked(const QString &text, const QString &search)
{
    QString rich = SearchMarks::marked(text, search,
                                       QStringLiteral("<span style=\"background-color:%1\">").arg(kRed.name()),
                                       QStringLiteral("</span>"));
    // Rich text folds runs of spaces into one; titles such as "order  { 12 }" keep both.
    return rich.replace(QStringLiteral("  "), QStringLiteral("&nbsp; "));
}

QList<DebugDataRow> DebugDataRows::build(const DebugPayload &payload, const QString &search,
                                         const QSet<QString> &opened)
{
    RowBuilder builder{search, opened, {}};
    const QList<DebugItem> &items = payload.getItems();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const DebugItem &item = items[i];
        const QString path = QString::number(i);
        const int gap = i == 0 ? 0 : 20;
        if (!item.name.isEmpty()) {
            bool valueMatches = false;
            for (const DebugValue &value : item.values) {
                valueMatches = valueMatches || (!search.isEmpty() && value.containsText(search));
            }
            DebugDataRow name;
            name.kind = DebugDataRow::Kind::Name;
            name.path = path;
            name.gapBefore = gap;
            name.gapAfter = 6;
            name.fontSize = 20;
            name.richText = marked(item.name, search);
            // A match in the values turns the background red even if the name matches too; the
            // text turns red only if the name does not.
            name.background = valueMatches ? withAlpha(kRed, 0.3) : QColor(Qt::transparent);
            name.textColor = valueMatches && !containsIgnoringCase(item.name, search) ? withAlpha(kRed, 0.8)
                                                                                       : QColor(Qt::white);
            builder.rows.append(name);
        }
        const qsizetype firstValue = builder.rows.size();
        for (size_t v = 0; v < item.values.size(); ++v) {
            builder.addValue(item.values[v], path + QLatin1Char('/') + QString::number(v), 0);
        }
        // A nameless item has no name row to carry the gap, so its first value does. Without
        // values no row was added, and firstValue would be past the end.
        if (item.name.isEmpty() && firstValue < builder.rows.size()) {
            builder.rows[firstValue].gapBefore = gap;
        }
    }
    return builder.rows;
}
