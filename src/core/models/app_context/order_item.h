#pragma once

#include "core/models/app_context/product_item.h"

#include <optional>

// One line of the order: a primary product, optionally a second product on the same line,
// and modifiers that belong to the line as a whole.
class OrderItem {
public:
    // Kind of line as the POS sends it; carried, not interpreted.
    qint64 itemType = 0;
    ProductItem primary;
    std::optional<ProductItem> secondary;
    QList<ModifierItem> modifiers;

    static OrderItem fromJson(const JsonNode &json);
    void writeJson(JsonWriter &out) const;

    // Primary, secondary (when present) and the line's own modifiers.
    Decimal getTotalPrice() const;

    bool operator==(const OrderItem &other) const = default;
};
