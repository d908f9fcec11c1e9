/*
 * Reads and writes the order with its lines, loyalty block and client, and derives the paid state
 * and the total from the stored fields. Number and client may be absent and are then left out of
 * the output; loyalty falls back to a default record and is written each time.
 */
#include "core/models/app_context/order.h"

Order Order::fromJson(const JsonNode &json)
{
    JsonRead::requireObject(json);
    Order order;
    order.orderItems = JsonRead::modelList(json, "orderItems", &OrderItem::fromJson);
    order.id = JsonRead::stringOr(json, "id");
    order.number = JsonRead::nullableString(json, "number");
    order.loyalty = JsonRead::modelOr(json, "loyalty", &Loyalty::fromJson, Loyalty());
    order.client = JsonRead::nullableModel(json, "client", &Client::fromJson);
    order.discountAmount = JsonRead::decimalOr(json, "discountAmount");
    order.status = JsonRead::stringOr(json, "status");
    return order;
}

void Order::writeJson(JsonWriter &out) const
{
    out.beginObject();
    out.key("orderItems").records(orderItems);
    out.key("id").string(id);
    if (number) {
        out.key("number").string(*number);
    }
    out.key("loyalty");
    loyalty.writeJson(out);
    if (client) {
        out.key("client");
        client->writeJson(out);
    }
    out.key("discountAmount").decimal(discountAmount);
    out.key("status").string(status);
    out.endObject();
}

bool Order::isPayed() const
{
    // Exact, case-sensitive match; an empty status counts as not paid.
    return status == QLatin1String("Closed");
}

// discountAmount plays no part: lines of 200 and 150 with a discount of 50 still total 350.
Decimal Order::getTotalPrice() const
{
    Decimal total;
    for (const OrderItem &item : orderItems) {
        total += item.getTotalPrice();
    }
    return total;
}
