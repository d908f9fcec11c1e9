/*
 * Converts an order line to and from JSON and totals it from its products and modifiers. The
 * second product is optional: it is left out of the JSON and the sum when absent.
 */
#include "app/models/app_context/order_item.h"

OrderItem OrderItem::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    OrderItem item;
    item.itemType = JsonRead::intOr(json, "itemType");
    item.primary = JsonRead::modelOr(json, "primary", &ProductItem::fromJson, ProductItem());
    item.secondary = JsonRead::nullableModel(json, "secondary", &ProductItem::fromJson);
    item.modifiers = JsonRead::modelList(json, "modifiers", &ModifierItem::fromJson);
    return item;
}

Json OrderItem::toJson() const
{
    Json json = Json::object();
    json.get_ref<Json::object_t &>().reserve(4); // grown, the key vector copies its members
    json["itemType"] = itemType;
    json["primary"] = primary.toJson();
    if (secondary) {
        json["secondary"] = secondary->toJson();
    }
    json["modifiers"] = JsonWrite::modelList(modifiers);
    return json;
}

// With 200 for primary, 150 for secondary and modifiers of 30, the total is 380.
Decimal OrderItem::getTotalPrice() const
{
    Decimal total = primary.getTotalPrice();
    if (secondary) {
        total += secondary->getTotalPrice();
    }
    // The leading :: is needed, because inside the class the plain name finds this method and not
    // the free function for modifiers.
    return total + ::getTotalPrice(modifiers);
}
