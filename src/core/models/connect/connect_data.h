#pragma once

#include "core/models/connect/attribute.h"

#include <QList>

// Body of the connect request: the attributes that describe this guest screen.
class ConnectData {
public:
    QList<Attribute> attributes;

    static ConnectData fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const ConnectData &other) const = default;
};
