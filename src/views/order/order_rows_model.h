#pragma once

#include "quorel/models/text_style.h"

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QQmlEngine>
#include <QString>

// The order view's rows, top to bottom, as one flat list: every order line gives its product,
// modifier, modifiers-title and divider rows, then one line end (the space below it and the
// divider to the next line). Each field of a row is a role of the same name; "kind" tells the
// view which delegate draws it. An update changes only the rows that differ, so the views of
// unchanged rows stay as they are; a row whose kind changes is removed and inserted anew, since
// a view keeps the delegate it chose for a row.
class OrderRowsModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by the order view model")

public:
    enum Kind { Product, ModifiersTitle, Modifier, Divider, LineEnd };
    Q_ENUM(Kind)

    // Spaces and indents are in design units (width units for the indent, height units else).
    struct Row {
        Kind kind = Product;
        double indent = 0;
        double spaceAbove = 0;
        // Product and modifier.
        QString name;
        TextStyle nameStyle;
        bool showPrice = false; // false: the name only
        QString quantity;
        TextStyle quantityStyle;
        QString price;
        TextStyle priceStyle;
        QString currency;
        TextStyle currencyStyle;
        // Modifiers title: the title, then `gap` height units, then a line to the row's end.
        QString title;
        TextStyle titleStyle;
        double gap = 0;
        QColor lineColor;
        double lineThickness = 0;
        // Line end.
        double spaceBelow = 0;
        bool divider = false;

        bool operator==(const Row &other) const = default;
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    void setRows(QList<Row> rows);
    const QList<Row> &rows() const { return m_rows; }

private:
    QList<Row> m_rows;
};
