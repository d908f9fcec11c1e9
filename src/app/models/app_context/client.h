#pragma once

#include "support/json/json.h"

#include <QString>

// The loyalty client identified for the order.
class Client {
public:
    QString name;
    QString surname;
    QString phoneNumber;
    QString cardNumber;
    QString imageUrl;

    static Client fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const Client &other) const = default;
};
