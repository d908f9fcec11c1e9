/*
 * Stands in for the terminal backend by matching each request against two routes and building the
 * JSON reply from values the test has set. The checks run in a fixed order: route, outage, token,
 * and only then the work of the route. A connect that gets through all of them first has its queue
 * declared on the broker, if one is set, and is then counted and answered with the credentials.
 */
#include "fake_terminal_backend.h"

#include "test_broker.h"

#include <QRegularExpression>

#include <stdexcept>

FakeTerminalBackend::FakeTerminalBackend() = default;

QByteArray FakeTerminalBackend::connectBody()
{
    return QByteArrayLiteral(
        R"({"id":"connection-7","number":7,)"
        R"("rabbit_mq_config":{"user":"gs-user","password":"rabbit-secret-pw","vhost":"/","host":"127.0.0.1","port":"5672"},)"
        R"("config":{"data":{"session_timeout_minutes":240,"settings_pin":"9361"}},"attributes":[],"tasks":[]})");
}

QByteArray FakeTerminalBackend::connectResponseBody() const
{
    // Without a broker the fallback values are those of connectBody(), so with the default config
    // data both bodies are the same text.
    const Broker broker = m_broker.value_or(
        Broker{QStringLiteral("127.0.0.1"), QStringLiteral("5672"), QStringLiteral("gs-user"), QStringLiteral("rabbit-secret-pw"), QStringLiteral("/")});
    // The multi-argument arg() replaces all the places in one pass, so a "%1" inside a password is
    // not taken for a place to fill.
    return QStringLiteral(R"({"id":"connection-7","number":7,)"
                          R"("rabbit_mq_config":{"user":"%1","password":"%2","vhost":"%3","host":"%4","port":"%5"},)"
                          R"("config":{"data":%6},"attributes":[],"tasks":[]})")
        .arg(broker.user, broker.password, broker.vhost, broker.host, broker.port, QString::fromUtf8(m_configData))
        .toUtf8();
}

QByteArray FakeTerminalBackend::taskBody(const RecordedRequest &request) const
{
    // The request body goes in unquoted as the task's "payload", so it has to be JSON itself; an
    // empty body becomes null to keep the reply parseable.
    return QStringLiteral(R"({"id":"task-1","terminal_id":"pos-1","component_key":"plugin","relative_expiration":60,)"
                          R"("method":"guest_screen_subscribe","payload":%1,"status":%2,"result":%3,)"
                          R"("updated_at":"2025-03-14T09:00:01Z","created_at":"2025-03-14T09:00:00Z"})")
        .arg(QString::fromUtf8(request.body.isEmpty() ? QByteArray("null") : request.body))
        .arg(m_taskStatus)
        .arg(QString::fromUtf8(m_taskResult))
        .toUtf8();
}

FakeReply FakeTerminalBackend::answer(const RecordedRequest &request)
{
    // Both patterns are anchored and static, compiled once. Only the connect route captures its id
    // and key, which name the queue below.
    static const QRegularExpression connect(QStringLiteral("^/api/v1/terminals/([^/]+)/components/([^/]+)/connect$"));
    static const QRegularExpression tasks(QStringLiteral("^/api/v1/terminals/[^/]+/components/[^/]+/tasks$"));
    const auto connectMatch = connect.match(request.path);
    const bool isConnect = request.method == "PUT" && connectMatch.hasMatch();
    const bool isTask = request.method == "POST" && tasks.match(request.path).hasMatch();
    if (!isConnect && !isTask) {
        return FakeReply::json(404, R"({"detail":"Not Found"})");
    }
    // An outage comes before the token check, so it shows even to a request without a valid token.
    if (m_outage) {
        return FakeReply::json(*m_outage, R"({"detail":"Service Unavailable"})");
    }
    // The token is asked for on each request, so one renewed or expired in mid-test counts at
    // once. An empty accepted token is refused explicitly, or an empty bearer token would compare
    // equal to it.
    const QString accepted = m_acceptedToken ? m_acceptedToken() : QString();
    if (accepted.isEmpty() || bearerTokenOf(request) != accepted) {
        return FakeReply::unauthorized(R"({"detail":"Not authenticated"})");
    }
    if (!isConnect) {
        return FakeReply::json(200, taskBody(request));
    }
    if (m_broker) {
        // The screen's queue exists once the screen is connected; a broker that is down leaves
        // the screen to fail on its own connect.
        try {
            // A connect for id "t1" and key "guest-screen-app" declares "t1-guest-screen-app", the
            // form LinkWorld::queueName() publishes to.
            TestBroker::declareQueue(connectMatch.captured(1) + QLatin1Char('-') + connectMatch.captured(2));
        } catch (const std::exception &) {
        }
    }
    ++m_connectsAnswered;
    return FakeReply::json(200, connectResponseBody());
}

TaskData FakeTerminalBackend::subscribeTask()
{
    TaskData task;
    task.method = QStringLiteral("guest_screen_subscribe");
    task.relativeExpiration = 60;
    task.payload.terminalId = QStringLiteral("gs-terminal-1");
    task.payload.componentKey = QStringLiteral("guest-screen-app");
    return task;
}
