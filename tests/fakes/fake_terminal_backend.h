#pragma once

#include "fake_http_server.h"

#include <functional>

// The terminal-plugin backend: PUT /api/v1/terminals/<id>/components/<key>/connect answers a
// connect response, POST /api/v1/terminals/<id>/components/<name>/tasks a task response with
// the configured status. Requests without the accepted bearer token get 401.
class FakeTerminalBackend : public FakeHttpServer {
    Q_OBJECT

public:
    FakeTerminalBackend();

    // The token a request must carry; empty accepts none.
    void setAcceptedToken(std::function<QString()> token) { m_acceptedToken = std::move(token); }
    void setTaskStatus(int status) { m_taskStatus = status; }

    static QByteArray connectBody();
    QByteArray taskBody(const RecordedRequest &request) const;

protected:
    FakeReply answer(const RecordedRequest &request) override;

private:
    std::function<QString()> m_acceptedToken;
    int m_taskStatus = 1;
};
