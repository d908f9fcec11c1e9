#pragma once

#include "http/http_route.h"

#include "support/time/clock.h"

#include <QAbstractHttpServer>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>

#include <memory>
#include <vector>

// The simulator's HTTP side on 127.0.0.1 only. Each request goes to the routes in order; the
// first that answers wins, 404 when none does. A route that throws answers 500; the simulator
// keeps running.
class SimulatorHttpServer : public QAbstractHttpServer {
    Q_OBJECT

public:
    SimulatorHttpServer();
    ~SimulatorHttpServer() override;

    void addRoute(std::shared_ptr<HttpRoute> route) { m_routes.push_back(std::move(route)); }

    // Listens on 127.0.0.1 at `port` (0: a free one); false when the port is taken.
    bool listenOnLoopback(quint16 port);
    quint16 port() const { return m_port; }
    // "http://127.0.0.1:<port>"
    QString baseUrl() const;

    // The answer the routes give to `request` (what the server sends).
    SimulatorReply dispatch(const SimulatorRequest &request);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    // An answer held back for its delay.
    struct Held {
        QHttpServerResponder responder;
        QPointer<QTcpSocket> socket;
        SimulatorReply reply;
        std::unique_ptr<ScheduledTimer> timer;
    };

    std::vector<std::shared_ptr<HttpRoute>> m_routes;
    std::vector<std::shared_ptr<Held>> m_held;
    quint16 m_port = 0;
};
