/*
 * Converts an order line between JSON and its object form, and answers two questions about it: its
 * total and whether it is blank. Modifiers are converted through ModifierItem, one by one.
 */
#include "app/models/app_context/product_item.h"

#include "support/json/decimal_converter.h"

ProductItem ProductItem::fromJson(const Json &json)
{
    JsonRead::requireObject(json);
    ProductItem item;
    item.name = JsonRead::stringOr(json, "name");
    item.quantity = JsonRead::decimalOr(json, "quantity");
    item.price = JsonRead::decimalOr(json, "price");
    item.cost = JsonRead::decimalOr(json, "cost");
    item.modifiers = JsonRead::modelList(json, "modifiers", &ModifierItem::fromJson);
    return item;
}

Json ProductItem::toJson() const
{
    Json json = Json::object();
    json.get_ref<Json::object_t &>().reserve(5); // grown, the key vector copies its members
    json["name"] = JsonWrite::string(name);
    json["quantity"] = DecimalConverter::toJson(quantity);
    json["price"] = DecimalConverter::toJson(price);
    json["cost"] = DecimalConverter::toJson(cost);
    json["modifiers"] = JsonWrite::modelList(modifiers);
    return json;
}

// Adds the modifiers' total to the line's own cost; price and quantity play no part. The leading
// `::` is needed because this member hides the free function of the same name.
Decimal ProductItem::getTotalPrice() const
{
    return cost + ::getTotalPrice(modifiers);
}

// A quantity of 0 or 1 still counts as blank: no name, no modifiers, price 0 and quantity 1 is
// empty, the same line with quantity 2 is not.
bool ProductItem::isEmpty() const
{
    return name.isEmpty() && modifiers.isEmpty() && (quantity.isZero() || quantity == Decimal(1))
        && price.isZero();
}
