/*
 * Reads and writes one modifier, and sums the cost of a list of modifiers for the product and line
 * totals.
 */
#include "core/models/app_context/modifier_item.h"

ModifierItem ModifierItem::fromJson(const JsonNode &json)
{
    JsonRead::requireObject(json);
    ModifierItem item;
    item.name = JsonRead::stringOr(json, "name");
    item.quantity = JsonRead::decimalOr(json, "quantity");
    item.price = JsonRead::decimalOr(json, "price");
    item.cost = JsonRead::decimalOr(json, "cost");
    return item;
}

void ModifierItem::writeJson(JsonWriter &out) const
{
    out.beginObject();
    out.key("name").string(name);
    out.key("quantity").decimal(quantity);
    out.key("price").decimal(price);
    out.key("cost").decimal(cost);
    out.endObject();
}

// Only cost counts, not price times quantity: costs of 30 and 15.50 give 45.50 whatever the
// quantities are.
Decimal getTotalPrice(const QList<ModifierItem> &modifiers)
{
    Decimal total;
    for (const ModifierItem &modifier : modifiers) {
        total += modifier.cost;
    }
    return total;
}
