#pragma once

#include "support/decimal/decimal.h"
#include "support/json/json_node.h"
#include "support/json/json_writer.h"

#include <QString>
#include <QStringList>

// A dish recommended to the guest.
class Recommendation {
public:
    QString name;
    QStringList tags;
    QString imageUrl;
    Decimal price;
    Decimal weight;
    // Unit text of the weight ("г", "мл").
    QString weightType;

    static Recommendation fromJson(const JsonNode &json);
    void writeJson(JsonWriter &out) const;

    bool operator==(const Recommendation &other) const = default;
};
