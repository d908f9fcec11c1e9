#pragma once

#include "core/models/tasks/task_data.h"
#include "fake_http_server.h"

#include <QByteArray>

#include <functional>
#include <optional>

// The terminal-plugin backend: PUT /api/v1/terminals/<id>/components/<key>/connect answers a
// connect response, POST /api/v1/terminals/<id>/components/<name>/tasks a task response with
// the configured status. Requests without the accepted bearer token get 401.
//
// With a broker set, the connect response hands out its credentials and, as the real backend
// does, declares the screen's queue "<id>-<key>" on it before answering.
class FakeTerminalBackend : public FakeHttpServer {
    Q_OBJECT

public:
    struct Broker {
        QString host;
        QString port;
        QString user;
        QString password;
        QString vhost;
    };

    FakeTerminalBackend();

    // The token a request must carry; empty accepts none.
    void setAcceptedToken(std::function<QString()> token) { m_acceptedToken = std::move(token); }
    void setTaskStatus(int status) { m_taskStatus = status; }
    // The task's "result" as JSON text ("null" leaves it out).
    void setTaskResult(QByteArray json) { m_taskResult = std::move(json); }
    // The "data" of the connect response's "config" as JSON text.
    void setTerminalConfigData(QByteArray json) { m_configData = std::move(json); }
    void setBroker(std::optional<Broker> broker) { m_broker = std::move(broker); }
    // While set, every request is answered with this status (an outage of the backend).
    void setOutage(std::optional<int> status) { m_outage = status; }
    // Connect requests answered with success.
    int connectsAnswered() const { return m_connectsAnswered; }

    static QByteArray connectBody();
    // A subscription task of the guest screen "gs-terminal-1" (component "guest-screen-app").
    static TaskData subscribeTask();
    QByteArray connectResponseBody() const;
    QByteArray taskBody(const RecordedRequest &request) const;

protected:
    FakeReply answer(const RecordedRequest &request) override;

private:
    std::function<QString()> m_acceptedToken;
    int m_taskStatus = 1;
    QByteArray m_taskResult = "null";
    QByteArray m_configData = R"({"session_timeout_minutes":240,"settings_pin":"9361"})";
    std::optional<Broker> m_broker;
    std::optional<int> m_outage;
    int m_connectsAnswered = 0;
};
