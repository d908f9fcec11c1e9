#pragma once

#include <QString>

// Where and as whom the simulator talks to the broker.
struct BrokerAddress {
    QString host;
    quint16 port = 5672;
    QString vhost;
    QString user;
    QString password;
};
