#pragma once

#include "core/models/app_context/order_item.h"
#include "views/order/order_rows_model.h"
#include "views/order/order_view_styles.h"

#include <QList>
#include <QString>

// What one order line shows, as the rows its view draws top to bottom (see OrderRowsModel):
// product, modifiers title, modifier and divider rows, then its line end. A modifier without
// quantity shows its name only.
//
// A line with a real second half shows the primary product's name, the line's own modifiers,
// then both products in full, each with its modifiers, in an indented block between dividers.
// Otherwise it is one product row with the line's modifiers and the product's own.
class OrderRowBuilder {
public:
    static QList<OrderRowsModel::Row> rows(const OrderItem &item, bool isFirst, const OrderViewStyles &styles);
    // The row after the line's rows: its space below and, unless it is the last line, the divider
    // to the next one.
    static OrderRowsModel::Row lineEnd(const OrderItem &item, bool isLast);
    // Space below the line in design height units: none under the last line, else 34 when the
    // line shows modifiers and 24 when it does not.
    static double spaceBelow(const OrderItem &item, bool isLast);

    // A product or modifier name as shown: every bracketed part with the blanks around it
    // removed, trimmed, upper-cased while the design asks for capitals. "Пицца [30 см] " gives
    // "ПИЦЦА"; "A [x] B" gives "AB".
    static QString displayName(const QString &name);
    // The quantity text of a product: nothing for exactly 1, else the formatted amount.
    static QString productQuantity(const Decimal &quantity);
    // Whether the line has a second product worth showing.
    static bool hasRealSecondHalf(const OrderItem &item);
    // The modifiers shown under the line's first row.
    static QList<ModifierItem> lineModifiers(const OrderItem &item);
};
