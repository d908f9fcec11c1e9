#pragma once

#include "support/json/json.h"

#include <QString>

// Broker access of a connect response. All values are texts; "password" is a credential and
// is masked in log lines.
class RabbitMQConfig {
public:
    QString user;
    QString password;
    QString vhost;
    QString host;
    // A decimal number in text; the session falls back to the default port when it is not one.
    QString port;

    static RabbitMQConfig fromJson(const Json &json);
    Json toJson() const;

    bool operator==(const RabbitMQConfig &other) const = default;
};
