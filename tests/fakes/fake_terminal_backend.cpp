#include "fake_terminal_backend.h"

#include <QRegularExpression>

FakeTerminalBackend::FakeTerminalBackend() = default;

QByteArray FakeTerminalBackend::connectBody()
{
    return QByteArrayLiteral(
        R"({"id":"connection-7","number":7,)"
        R"("rabbit_mq_config":{"user":"gs-user","password":"rabbit-secret-pw","vhost":"/","host":"127.0.0.1","port":"5672"},)"
        R"("config":{"data":{"session_timeout_minutes":240,"settings_pin":"9361"}},"attributes":[],"tasks":[]})");
}

QByteArray FakeTerminalBackend::taskBody(const RecordedRequest &request) const
{
    return QStringLiteral(R"({"id":"task-1","terminal_id":"pos-1","component_key":"plugin","relative_expiration":60,)"
                          R"("method":"guest_screen_subscribe","payload":%1,"status":%2,"result":null,)"
                          R"("updated_at":"2025-03-14T09:00:01Z","created_at":"2025-03-14T09:00:00Z"})")
        .arg(QString::fromUtf8(request.body.isEmpty() ? QByteArray("null") : request.body))
        .arg(m_taskStatus)
        .toUtf8();
}

FakeReply FakeTerminalBackend::answer(const RecordedRequest &request)
{
    static const QRegularExpression connect(QStringLiteral("^/api/v1/terminals/[^/]+/components/[^/]+/connect$"));
    static const QRegularExpression tasks(QStringLiteral("^/api/v1/terminals/[^/]+/components/[^/]+/tasks$"));
    const bool isConnect = request.method == "PUT" && connect.match(request.path).hasMatch();
    const bool isTask = request.method == "POST" && tasks.match(request.path).hasMatch();
    if (!isConnect && !isTask) {
        return FakeReply::json(404, R"({"detail":"Not Found"})");
    }
    const QString accepted = m_acceptedToken ? m_acceptedToken() : QString();
    if (accepted.isEmpty() || bearerTokenOf(request) != accepted) {
        return FakeReply::unauthorized(R"({"detail":"Not authenticated"})");
    }
    return FakeReply::json(200, isConnect ? connectBody() : taskBody(request));
}
