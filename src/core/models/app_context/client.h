/*
 * Declares a plain value record of texts, compared field by field, with a reader from a JSON node
 * and a matching writer.
 */
#pragma once

#include "support/json/json_node.h"
#include "support/json/json_writer.h"

#include <QString>

// The loyalty client identified for the order.
class Client {
public:
    QString name;
    QString surname;
    QString phoneNumber;
    QString cardNumber;
    QString imageUrl;

    static Client fromJson(const JsonNode &json);
    void writeJson(JsonWriter &out) const;

    bool operator==(const Client &other) const = default;
};
