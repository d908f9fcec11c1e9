#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QQmlEngine>
#include <QVariantList>

// The lines of the order view as a list model: per line the rows it draws ("rows", see
// WidgetOrderItemModel), the space below it ("spaceBelow", design height units) and whether a
// divider follows it ("divider"). An update changes only the lines that differ, so the views of
// unchanged lines stay as they are.
class OrderLinesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the order view model")

public:
    enum Role { RowsRole = Qt::UserRole + 1, SpaceBelowRole, DividerRole };

    struct Line {
        QVariantList rows;
        double spaceBelow = 0;
        bool divider = false;

        bool operator==(const Line &other) const = default;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setLines(QList<Line> lines);
    const QList<Line> &lines() const { return m_lines; }

private:
    QList<Line> m_lines;
};
