#pragma once

#include "core/services/health/health_snapshot.h"
#include "support/time/timer.h"

#include <QDateTime>
#include <QString>

#include <memory>

class QHttpServer;
class ServiceRabbit;
class ServiceReconnectManager;
class ServiceTerminals;

// The health pages for the operator's monitoring, on 127.0.0.1 only: "/metrics" (Prometheus
// text) and "/healthz" (200 or 503, see HealthzVerdict), read with GET or HEAD; another method
// is answered 405. Neither holds a secret. While the port cannot be had, it tries again every
// minute.
class HealthEndpoint {
public:
    struct Sources {
        std::shared_ptr<ServiceConnectionHealth> health;
        std::shared_ptr<ServiceRabbit> rabbit;
        std::shared_ptr<ServiceReconnectManager> reconnectManager;
        QString version;
        // The subscription's age; none: not reported.
        std::shared_ptr<ServiceTerminals> terminals = {};
    };

    static constexpr std::chrono::seconds kRetryInterval{60};

    // `port` 0 takes any free port (tests).
    HealthEndpoint(quint16 port, Sources sources);
    ~HealthEndpoint();

    void start();
    void onDispose();

    bool isListening() const { return m_listeningPort != 0; }
    // The port it listens on; 0 while it does not.
    quint16 port() const { return m_listeningPort; }

    HealthSnapshot snapshot() const;
    bool healthy() const;

private:
    void listen();
    bool isRebuilding() const;
    QDateTime downSince() const;

    quint16 m_port;
    Sources m_sources;
    QDateTime m_startedAt;
    std::unique_ptr<QHttpServer> m_server;
    quint16 m_listeningPort = 0;
    Timer m_retry;
    bool m_isDisposed = false;
};
