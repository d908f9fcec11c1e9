/*
 * Reads and writes one order line and adds up its amount. The primary product is written even when
 * it is a default record; the secondary one only when present.
 */
#include "core/models/app_context/order_item.h"

OrderItem OrderItem::fromJson(const JsonNode &json)
{
    JsonRead::requireObject(json);
    OrderItem item;
    item.itemType = JsonRead::intOr(json, "itemType");
    item.primary = JsonRead::modelOr(json, "primary", &ProductItem::fromJson, ProductItem());
    item.secondary = JsonRead::nullableModel(json, "secondary", &ProductItem::fromJson);
    item.modifiers = JsonRead::modelList(json, "modifiers", &ModifierItem::fromJson);
    return item;
}

void OrderItem::writeJson(JsonWriter &out) const
{
    out.beginObject();
    out.key("itemType").integer(itemType);
    out.key("primary");
    primary.writeJson(out);
    if (secondary) {
        out.key("secondary");
        secondary->writeJson(out);
    }
    out.key("modifiers").records(modifiers);
    out.endObject();
}

Decimal OrderItem::getTotalPrice() const
{
    Decimal total = primary.getTotalPrice();
    if (secondary) {
        total += secondary->getTotalPrice();
    }
    // The leading :: is needed because the member of the same name hides the free function. The
    // products' own modifiers are already in their totals, so with 200, 150 and line modifiers of
    // 20 the line gives 370.
    return total + ::getTotalPrice(modifiers);
}
