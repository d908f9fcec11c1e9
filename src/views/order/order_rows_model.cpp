/*
 * Stores the rows and serves their fields through one table that pairs a role name with a reader.
 * data(), roleNames() and the comparison in setRows() all use that table, so a role means the same
 * field in each. setRows() compares old and new rows by position, announces the differences, then
 * adds or cuts the tail.
 */
#include "views/order/order_rows_model.h"

#include <array>

namespace {

using Row = OrderRowsModel::Row;

// The readers capture nothing, so they convert to plain function pointers. A Row field without an
// entry in the table cannot be read by a view.
struct RowRole {
    const char *name;
    QVariant (*value)(const Row &row);
};

// Role Qt::UserRole + 1 + i is kRowRoles[i].
const std::array<RowRole, 19> kRowRoles{{
    {"kind", [](const Row &r) { return QVariant(int(r.kind)); }},
    {"indent", [](const Row &r) { return QVariant(r.indent); }},
    {"spaceAbove", [](const Row &r) { return QVariant(r.spaceAbove); }},
    {"name", [](const Row &r) { return QVariant(r.name); }},
    {"nameStyle", [](const Row &r) { return QVariant::fromValue(r.nameStyle); }},
    {"showPrice", [](const Row &r) { return QVariant(r.showPrice); }},
    {"quantity", [](const Row &r) { return QVariant(r.quantity); }},
    {"quantityStyle", [](const Row &r) { return QVariant::fromValue(r.quantityStyle); }},
    {"price", [](const Row &r) { return QVariant(r.price); }},
    {"priceStyle", [](const Row &r) { return QVariant::fromValue(r.priceStyle); }},
    {"currency", [](const Row &r) { return QVariant(r.currency); }},
    {"currencyStyle", [](const Row &r) { return QVariant::fromValue(r.currencyStyle); }},
    {"title", [](const Row &r) { return QVariant(r.title); }},
    {"titleStyle", [](const Row &r) { return QVariant::fromValue(r.titleStyle); }},
    {"gap", [](const Row &r) { return QVariant(r.gap); }},
    {"lineColor", [](const Row &r) { return QVariant(r.lineColor); }},
    {"lineThickness", [](const Row &r) { return QVariant(r.lineThickness); }},
    {"spaceBelow", [](const Row &r) { return QVariant(r.spaceBelow); }},
    {"divider", [](const Row &r) { return QVariant(r.divider); }},
}};

constexpr int kFirstRole = Qt::UserRole + 1;

} // namespace

int OrderRowsModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children, so any valid parent has none; the count belongs to the invalid root
    // index.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant OrderRowsModel::data(const QModelIndex &index, int role) const
{
    // The first role gives 0 and the last of the 19 gives 18. Qt's built-in roles, such as
    // Qt::DisplayRole, come out negative and get an empty value.
    const int field = role - kFirstRole;
    if (!index.isValid() || index.row() >= m_rows.size() || field < 0 || field >= int(kRowRoles.size())) {
        return {};
    }
    return kRowRoles[field].value(m_rows[index.row()]);
}

QHash<int, QByteArray> OrderRowsModel::roleNames() const
{
    QHash<int, QByteArray> names;
    for (int i = 0; i < int(kRowRoles.size()); ++i) {
        names.insert(kFirstRole + i, kRowRoles[i].name);
    }
    return names;
}

void OrderRowsModel::setRows(QList<Row> rows)
{
    const int common = int(std::min(m_rows.size(), rows.size()));
    for (int row = 0; row < common; ++row) {
        if (m_rows[row] == rows[row]) {
            continue;
        }
        if (m_rows[row].kind != rows[row].kind) {
            // A view keeps the delegate it chose for a row: a row of another kind is a new row.
            beginRemoveRows(QModelIndex(), row, row);
            // One row leaves and one enters, so the size is the same afterwards and the loop bound
            // still holds.
            m_rows.removeAt(row);
            endRemoveRows();
            beginInsertRows(QModelIndex(), row, row);
            m_rows.insert(row, std::move(rows[row]));
            endInsertRows();
            continue;
        }
        // Found before the move below, which would leave nothing reliable in rows[row] to compare.
        QList<int> roles;
        for (int i = 0; i < int(kRowRoles.size()); ++i) {
            if (kRowRoles[i].value(m_rows[row]) != kRowRoles[i].value(rows[row])) {
                roles.append(kFirstRole + i);
            }
        }
        // Stored before the signal, because a view may call data() while handling it.
        m_rows[row] = std::move(rows[row]);
        emit dataChanged(index(row), index(row), roles);
    }
    // Shared positions now match, so only the tail is left. Growing from 3 rows to 5 announces 3
    // to 4, as the last index is inclusive.
    if (rows.size() > m_rows.size()) {
        beginInsertRows(QModelIndex(), int(m_rows.size()), int(rows.size()) - 1);
        for (qsizetype row = m_rows.size(); row < rows.size(); ++row) {
            m_rows.append(std::move(rows[row]));
        }
        endInsertRows();
    } else if (rows.size() < m_rows.size()) {
        beginRemoveRows(QModelIndex(), int(rows.size()), int(m_rows.size()) - 1);
        m_rows.resize(rows.size());
        endRemoveRows();
    }
}
