#pragma once

#include <QString>

#include <chrono>

// How to reach the broker.
struct AmqpConnectionSettings {
    QString host;
    int port = 5672;
    QString virtualHost = QStringLiteral("/");
    QString user;
    QString password;
    // TLS with the broker's certificate checked against `caFile` (a PEM file of CA
    // certificates) and its name against `host`; no fall-back to plain.
    bool tls = false;
    QString caFile;
    // Sent to the broker as the "connection_name" client property.
    QString connectionName;
    int connectionAttempts = 5;
    std::chrono::milliseconds reconnectWait{1500};
    int maxChannels = 0;             // the broker's limit applies
    int maxFrameSize = 131072;       // negotiated down to the broker's maximum
    int heartbeatSeconds = 5;        // the shorter of this and the broker's proposal
    // Heartbeat periods without any frame from the broker after which the connection counts
    // as lost (15 seconds at 5).
    int missedHeartbeats = 3;
    std::chrono::seconds socketTimeout{10};
    std::chrono::seconds requestTimeout{30};
};
