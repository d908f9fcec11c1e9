#pragma once

#include "app/models/app_context/order_item.h"
#include "app/viewmodels/order_view_styles.h"

#include <QString>
#include <QVariantList>

// What one order line shows, as the rows its view draws top to bottom. Every row is a map
// with "kind" ("product", "modifiersTitle", "modifier" or "divider"), "indent" (left indent in
// design width units) and "spaceAbove" (design height units), and by kind:
// - product: "name", "nameStyle", "showPrice" (false when only the name is shown), "quantity",
//   "quantityStyle", "price", "priceStyle", "currency", "currencyStyle";
// - modifiersTitle: "title", "titleStyle", "gap" (design height units between title and line),
//   "lineColor", "lineThickness";
// - modifier: as product, "showPrice" false for a modifier without quantity.
//
// A line with a real second half shows the primary product's name, the line's own modifiers,
// then both products in full, each with its modifiers, in an indented block between dividers.
// Otherwise it is one product row with the line's modifiers and the product's own.
class WidgetOrderItemModel {
public:
    static QVariantList rows(const OrderItem &item, bool isFirst, const OrderViewStyles &styles);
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
