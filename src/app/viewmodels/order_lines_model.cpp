/*
 * Holds the order lines and turns one list into the next by position: shared positions are updated
 * in place, then the tail grows or shrinks. Lines are not matched by content, so taking one out of
 * the middle appears as changes to the lines after it plus a removal at the end.
 */
#include "app/viewmodels/order_lines_model.h"

int OrderLinesModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_lines.size());
}

QVariant OrderLinesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_lines.size()) {
        return {};
    }
    const Line &line = m_lines[index.row()];
    switch (role) {
    case RowsRole:
        return line.rows;
    case SpaceBelowRole:
        return line.spaceBelow;
    case DividerRole:
        return line.divider;
    default:
        return {};
    }
}

QHash<int, QByteArray> OrderLinesModel::roleNames() const
{
    return {{RowsRole, "rows"}, {SpaceBelowRole, "spaceBelow"}, {DividerRole, "divider"}};
}

void OrderLinesModel::setLines(QList<Line> lines)
{
    const int common = int(std::min(m_lines.size(), lines.size()));
    for (int row = 0; row < common; ++row) {
        if (m_lines[row] == lines[row]) {
            continue;
        }
        // The roles are collected before the line is overwritten, and the signal follows the
        // write, because views read the new values back through data.
        QList<int> roles;
        if (m_lines[row].rows != lines[row].rows) {
            roles.append(RowsRole);
        }
        if (m_lines[row].spaceBelow != lines[row].spaceBelow) {
            roles.append(SpaceBelowRole);
        }
        if (m_lines[row].divider != lines[row].divider) {
            roles.append(DividerRole);
        }
        m_lines[row] = lines[row];
        emit dataChanged(index(row), index(row), roles);
    }
    if (lines.size() > m_lines.size()) {
        beginInsertRows(QModelIndex(), int(m_lines.size()), int(lines.size()) - 1);
        for (qsizetype row = m_lines.size(); row < lines.size(); ++row) {
            m_lines.append(lines[row]);
        }
        endInsertRows();
    } else if (lines.size() < m_lines.size()) {
        // Both bounds are inclusive: going from 5 lines to 3 removes rows 3 to 4.
        beginRemoveRows(QModelIndex(), int(lines.size()), int(m_lines.size()) - 1);
        m_lines.resize(lines.size());
        endRemoveRows();
    }
}
