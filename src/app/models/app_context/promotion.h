#pragma once

#include "support/json/json.h"

#include <QString>
#include <QStringList>

// A promotion that applies to the order. The name may carry rich-text markup.
class Promotion {
public:
    QString name;
    QStringList tags;
    QString imageUrl;

    static Promotion fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const Promotion &other) const = default;
};
