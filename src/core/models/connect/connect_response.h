#pragma once

#include "core/models/connect/rabbit_mq_config.h"
#include "core/models/connect/terminal_config.h"

#include <QString>

// The backend's answer to connect: broker access and terminal settings. Every key is required.
class ConnectResponse {
public:
    QString id;
    qint64 number = 0;
    RabbitMQConfig rabbitMqConfig;
    TerminalConfig config;
    // Lists the backend holds; carried as they came, not interpreted.
    Json attributes = Json::array();
    Json tasks = Json::array();

    static ConnectResponse fromJson(const Json &json);
    Json toJson() const;

    // The same response with another terminal configuration.
    ConnectResponse copyWith(TerminalConfig newConfig) const;

    bool operator==(const ConnectResponse &other) const = default;
};
