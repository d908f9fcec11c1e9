#pragma once

#include "core/models/app_context/modifier_item.h"

// One product of an order line with its own modifiers.
class ProductItem {
public:
    QString name;
    Decimal quantity;
    // Unit price.
    Decimal price;
    // Amount of this product as the POS calculated it.
    Decimal cost;
    QList<ModifierItem> modifiers;

    static ProductItem fromJson(const JsonNode &json);
    void writeJson(JsonWriter &out) const;

    // The product's cost plus the cost of its modifiers.
    Decimal getTotalPrice() const;
    // Nothing to show: no name, no modifiers, quantity 0 or 1 and price 0.
    bool isEmpty() const;

    bool operator==(const ProductItem &other) const = default;
};
