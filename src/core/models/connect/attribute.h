#pragma once

#include "support/json/json.h"

#include <QString>

// One attribute of the connect request, { "key": ..., "value": ... }.
class Attribute {
public:
    QString key;
    QString value;

    static Attribute fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const Attribute &other) const = default;
};
