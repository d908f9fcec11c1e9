#pragma once

#include "support/decimal/decimal.h"
#include "support/json/json_node.h"
#include "support/json/json_writer.h"

#include <QList>
#include <QString>

// A modifier of a product or of a whole order line ("extra cheese", "no onions").
class ModifierItem {
public:
    QString name;
    Decimal quantity;
    Decimal price;
    Decimal cost;

    static ModifierItem fromJson(const JsonNode &json);
    void writeJson(JsonWriter &out) const;

    bool operator==(const ModifierItem &other) const = default;
};

// The sum of the modifiers' cost; 0 for none.
Decimal getTotalPrice(const QList<ModifierItem> &modifiers);
