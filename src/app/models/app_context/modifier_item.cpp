/*
 * Converts an order line's modifier to and from JSON, with amounts going through the decimal
 * helpers, and sums the modifiers for OrderItem::getTotalPrice.
 */
#include "app/models/app_context/modifier_item.h"

#include "support/json/decimal_converter.h"

ModifierItem ModifierItem::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    ModifierItem item;
    item.name = JsonRead::stringOr(json, "name");
    item.quantity = JsonRead::decimalOr(json, "quantity");
    item.price = JsonRead::decimalOr(json, "price");
    item.cost = JsonRead::decimalOr(json, "cost");
    return item;
}

Json ModifierItem::toJson() const
{
    Json json = Json::object();
    // Has to come before the first key and match the number of keys written below.
    json.get_ref<Json::object_t &>().reserve(4); // grown, the key vector copies its members
    json["name"] = JsonWrite::string(name);
    json["quantity"] = DecimalConverter::toJson(quantity);
    json["price"] = DecimalConverter::toJson(price);
    json["cost"] = DecimalConverter::toJson(cost);
    return json;
}

// Adds up cost alone; quantity and price play no part. Costs of 30 and 20 give 50, and an empty
// list gives the default Decimal.
Decimal getTotalPrice(const QList<ModifierItem> &modifiers)
{
    Decimal total;
    for (const ModifierItem &modifier : modifiers) {
        total += modifier.cost;
    }
    return total;
}
