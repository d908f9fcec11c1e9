/*
 * Declares a list model over debug rows that exposes their fields as roles and changes its content
 * only through a full reset.
 */
#pragma once

#include "support/debug/debug_data_rows.h"

#include <QAbstractListModel>

// The rows of the debug data tree as the list draws them.
class DebugDataRowsModel : public QAbstractListModel {
    Q_OBJECT

public:
    // Numbered from just past Qt::UserRole, clear of the roles Qt defines itself.
    enum Role {
        // "name", "simple" or "list".
        KindRole = Qt::UserRole + 1,
        DepthRole,
        RichTextRole,
        TextColorRole,
        BackgroundRole,
        GapBeforeRole,
        GapAfterRole,
        FontSizeRole,
        SelectableRole,
        TappableRole,
        OpenedRole,
        OpensBoxRole,
        ClosesBoxesRole,
    };

    explicit DebugDataRowsModel(QObject *parent = nullptr) : QAbstractListModel(parent) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void reset(QList<DebugDataRow> rows);
    // Refers to the model's own list, so the next reset changes what the caller sees through it.
    const QList<DebugDataRow> &rows() const { return m_rows; }

private:
    QList<DebugDataRow> m_rows;
};
