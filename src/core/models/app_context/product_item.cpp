/*
 * Reads and writes a product with its modifiers, computes its amount and tells whether there is
 * anything to show.
 */
#include "core/models/app_context/product_item.h"

ProductItem ProductItem::fromJson(const JsonNode &json)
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

void ProductItem::writeJson(JsonWriter &out) const
{
    out.beginObject();
    out.key("name").string(name);
    out.key("quantity").decimal(quantity);
    out.key("price").decimal(price);
    out.key("cost").decimal(cost);
    out.key("modifiers").records(modifiers);
    out.endObject();
}

Decimal ProductItem::getTotalPrice() const
{
    // Starts from cost, not price times quantity: cost 100 with modifiers of 20 gives 120.
    return cost + ::getTotalPrice(modifiers);
}

bool ProductItem::isEmpty() const
{
    // Quantity 1 alone does not make a product worth showing, but a nameless one with quantity 2
    // is not empty.
    return name.isEmpty() && modifiers.isEmpty() && (quantity.isZero() || quantity == Decimal(1))
        && price.isZero();
}
