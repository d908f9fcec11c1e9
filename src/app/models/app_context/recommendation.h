#pragma once

#include "support/decimal/decimal.h"
#include "support/json/json.h"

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

    static Recommendation fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const Recommendation &other) const = default;
};
