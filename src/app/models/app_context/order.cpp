#include "app/models/app_context/order.h"

#include "support/json/decimal_converter.h"

Order Order::fromJson(const Json &json)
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

Json Order::toJson() const
{
    Json json = Json::object();
    // The keys live in a vector whose elements are copied, not moved, when it grows: room for
    // every key keeps the order lines, written first, from being copied three times.
    json.get_ref<Json::object_t &>().reserve(7);
    json["orderItems"] = JsonWrite::modelList(orderItems);
    json["id"] = JsonWrite::string(id);
    if (number) {
        json["number"] = JsonWrite::string(*number);
    }
    json["loyalty"] = loyalty.toJson();
    if (client) {
        json["client"] = client->toJson();
    }
    json["discountAmount"] = DecimalConverter::toJson(discountAmount);
    json["status"] = JsonWrite::string(status);
    return json;
}

bool Order::isPayed() const
{
    // An exact, case-sensitive match; any other status, an empty one included, counts as not paid.
    return status == QLatin1String("Closed");
}

Decimal Order::getTotalPrice() const
{
    Decimal total;
    for (const OrderItem &item : orderItems) {
        // Adds the lines' own totals and leaves discountAmount out: lines of 300 and 200 with a
        // discount of 50 give 500.
        total += item.getTotalPrice();
    }
    return total;
}
