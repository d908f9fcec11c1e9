#pragma once

#include "core/models/connect/connect_data.h"
#include "core/models/connect/connect_response.h"
#include "core/models/tasks/task_data.h"
#include "core/models/tasks/task_response.h"
#include "support/rest/http_client.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class Config;
class ServiceAuth;

// The terminal-plugin backend: connect this guest screen as a component of a terminal, and
// post tasks to a terminal's component. Every request carries the bearer token; a 401 renews
// the token and repeats the request.
class TerminalsRestClient {
public:
    // `settings` name the backend ("terminals_base_url"), read at each request; `auth`
    // gives the bearer token and renews it.
    TerminalsRestClient(std::shared_ptr<Config> settings, std::shared_ptr<ServiceAuth> auth);

    // PUT /api/v1/terminals/<terminalId>/components/<componentKey>/connect with the ConnectData.
    QCoro::Task<ConnectResponse> sendConnect(QString componentKey, ConnectData data, QString terminalId);
    // POST /api/v1/terminals/<terminalId>/components/<componentName>/tasks[?wait=true|false]
    // with the TaskData; the "wait" query is left out when `wait` is not given.
    QCoro::Task<TaskResponse> sendTask(QString componentName, TaskData data, QString terminalId,
                                       std::optional<bool> wait = std::nullopt);

    const std::shared_ptr<HttpClient> &client() const { return m_client; }

private:
    std::shared_ptr<HttpClient> m_client;
};
