#pragma once

#include "core/models/app_context/client.h"
#include "core/models/app_context/loyalty.h"
#include "core/models/app_context/order_item.h"

#include <optional>

// The order open on the POS.
class Order {
public:
    QList<OrderItem> orderItems;
    QString id;
    // Number shown to the guest.
    std::optional<QString> number;
    Loyalty loyalty;
    std::optional<Client> client;
    Decimal discountAmount;
    // POS order status; "Closed" once paid.
    QString status;

    static Order fromJson(const JsonNode &json);
    void writeJson(JsonWriter &out) const;

    bool isPayed() const;
    // The sum of every line: primary, secondary when present, and the line's modifiers.
    Decimal getTotalPrice() const;

    bool operator==(const Order &other) const = default;
};
