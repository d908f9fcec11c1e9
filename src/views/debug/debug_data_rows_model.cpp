/*
 * Serves a flat list of debug rows to item views, one role per row field. The list is only ever
 * replaced as a whole, after which views ask for the row count and the data again.
 */
#include "views/debug/debug_data_rows_model.h"

namespace {

QString kindName(DebugDataRow::Kind kind)
{
    switch (kind) {
    case DebugDataRow::Kind::Name:
        return QStringLiteral("name");
    case DebugDataRow::Kind::Simple:
        return QStringLiteral("simple");
    case DebugDataRow::Kind::ListTitle:
        return QStringLiteral("list");
    }
    // Reached by a value that no case handles; with no default label, compilers can warn about an
    // enumerator left out.
    return {};
}

} // namespace

int DebugDataRowsModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children, since nesting is only the depth role, so a valid parent has to report
    // 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant DebugDataRowsModel::data(const QModelIndex &index, int role) const
{
    // An index kept from before a shorter list can point past the end; isValid already excludes
    // negative rows.
    if (!index.isValid() || index.row() >= m_rows.size()) {
        return {};
    }
    const DebugDataRow &row = m_rows.at(index.row());
    switch (role) {
    case KindRole:
        return kindName(row.kind);
    case DepthRole:
        return row.depth;
    case RichTextRole:
        return row.richText;
    case TextColorRole:
        return row.textColor;
    case BackgroundRole:
        return row.background;
    case GapBeforeRole:
        return row.gapBefore;
    case GapAfterRole:
        return row.gapAfter;
    case FontSizeRole:
        return row.fontSize;
    case SelectableRole:
        return row.selectable;
    case TappableRole:
        return row.tappable;
    case OpenedRole:
        return row.opened;
    case OpensBoxRole:
        return row.opensBox;
    case ClosesBoxesRole:
        return row.closesBoxes;
    default:
        return {};
    }
}

QHash<int, QByteArray> DebugDataRowsModel::roleNames() const
{
    // Delegates bind to these strings, so a renamed one fails only at run time. A new role needs
    // an entry here and a case in data().
    return {{KindRole, "kind"},           {DepthRole, "depth"},         {RichTextRole, "richText"},
            {TextColorRole, "textColor"}, {BackgroundRole, "background"}, {GapBeforeRole, "gapBefore"},
            {GapAfterRole, "gapAfter"},       {FontSizeRole, "fontSize"},   {SelectableRole, "selectable"},
            {TappableRole, "tappable"},
            {OpenedRole, "opened"},       {OpensBoxRole, "opensBox"},     {ClosesBoxesRole, "closesBoxes"}};
}

void DebugDataRowsModel::reset(QList<DebugDataRow> rows)
{
    // The rows must change between these two calls, so that views drop their old indexes before
    // reading the new list.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}
