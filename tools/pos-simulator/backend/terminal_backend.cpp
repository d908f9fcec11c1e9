/*
 * Plays the two backend calls of a guest screen: connect, which prepares the screen's queue and
 * hands out broker access, and tasks, which records the screen's subscription in the shared plugin
 * state. Both pass one entry point that checks path, method and token before either is run.
 * Connect changes its counters only once the broker has the queue. A task, once its plugin is
 * found and its body read, is answered with HTTP 200 even when it is refused; the outcome is in
 * the status field of the body.
 */
#include "backend/terminal_backend.h"

#include "core/models/connect/connect_data.h"
#include "core/models/connect/connect_response.h"
#include "core/models/tasks/task_data.h"
#include "core/models/tasks/task_response.h"
#include "backend/bearer_guard.h"
#include "plugin/screen_queue.h"
#include "support/logger/logger_extension.h"
#include "support/time/iso_timestamp.h"

#include <QRegularExpression>
#include <QUuid>

namespace {

// Read from the program's clock, the same one the outages and subscriptions are measured by, so
// that the stamps in an answer fit them.
QString utcText()
{
    const auto micros =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::current().nowPoint().time_since_epoch());
    return IsoTimestamp(micros.count(), true).toString();
}

// The body as a JSON object read by `reader`; the 422 to answer when it is not one.
template <class T, class Reader>
std::optional<T> readBody(const SimulatorRequest &request, Reader reader, SimulatorReply *refusal)
{
    // Parsing and reading share one try block, so broken JSON and a reader that throws on
    // well-formed JSON end in the same 422. `refusal` is written only in that case; a caller that
    // gets no value must return it.
    try {
        return reader(JsonText::parse(request.body));
    } catch (const std::exception &error) {
        logI(QStringLiteral("422 для %1 %2: %3")
                 .arg(QString::fromLatin1(request.method), request.path, QString::fromUtf8(error.what())));
        *refusal = SimulatorReply::detail(422, QStringLiteral("Unreadable body: ") + QString::fromUtf8(error.what()));
        return std::nullopt;
    }
}

// The result object of a task that ends with status 2.
Json failure(const QString &message)
{
    Json result = Json::object();
    result["message"] = JsonWrite::string(message);
    return result;
}

} // namespace

TerminalBackend::TerminalBackend(std::shared_ptr<TokenIssuer> issuer, std::shared_ptr<BrokerChannel> broker,
                                 BrokerAddress screenBroker, std::shared_ptr<PluginState> plugin)
    : m_issuer(std::move(issuer)),
      m_broker(std::move(broker)),
      m_screenBroker(std::move(screenBroker)),
      m_plugin(std::move(plugin))
{
}

std::optional<SimulatorReply> TerminalBackend::handle(const SimulatorRequest &request)
{
    // Captures the terminal id, the component and the action. The plus signs demand non-empty ids,
    // so a path with an empty segment is not taken by this route.
    static const QRegularExpression path(QStringLiteral("^/api/v1/terminals/([^/]+)/components/([^/]+)/(connect|tasks)$"));
    const auto match = path.match(request.path);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const bool isConnect = match.captured(3) == QLatin1String("connect");
    // Each action has one method: PUT on tasks or POST on connect gets 405, even without a token.
    if (request.method != (isConnect ? "PUT" : "POST")) {
        return SimulatorReply::detail(405, QStringLiteral("Method Not Allowed"));
    }
    if (auto refusal = refuseWithoutToken(*m_issuer, request)) {
        return refusal;
    }
    return isConnect ? connect(match.captured(1), match.captured(2), request)
                     : task(match.captured(1), match.captured(2), request);
}

SimulatorReply TerminalBackend::connect(const QString &terminalId, const QString &componentKey,
                                        const SimulatorRequest &request)
{
    if (componentKey != guestScreenComponentKey()) {
        logI(QStringLiteral("Connect неизвестного компонента [%1]").arg(componentKey));
        return SimulatorReply::detail(404, QStringLiteral("Unknown component: ") + componentKey);
    }
    SimulatorReply refusal;
    const auto body = readBody<ConnectData>(request, ConnectData::fromJson, &refusal);
    if (!body) {
        return refusal;
    }
    const QString queue = screenQueueName(terminalId);
    // Must come before the counters and the answer: the screen is told to use this broker, so its
    // queue has to exist by then. On failure the 503 leaves both the connection number and the
    // connect count as they were.
    const BrokerResult declared = m_broker->declareQueue(queue);
    if (!declared.isOk()) {
        logE(QStringLiteral("Connect экрана terminalId[%1]: очередь[%2] не объявлена").arg(terminalId, queue),
             declared.error);
        return SimulatorReply::detail(503, QStringLiteral("Broker unavailable"));
    }

    ConnectResponse response;
    response.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    // One sequence for all terminals, while m_connects counts per terminal. Connects from A, B and
    // A get numbers 1, 2 and 3, and the counts end as A 2 and B 1.
    response.number = ++m_connectionNumber;
    response.rabbitMqConfig.user = m_screenBroker.user;
    response.rabbitMqConfig.password = m_screenBroker.password;
    response.rabbitMqConfig.vhost = m_screenBroker.vhost;
    response.rabbitMqConfig.host = m_screenBroker.host;
    response.rabbitMqConfig.port = QString::number(m_screenBroker.port);
    response.config.data = m_plugin->config();
    // Echoes the attributes as ConnectData writes them out again, not the raw text of the request.
    response.attributes = body->toJson()["attributes"];
    response.tasks = Json::array();
    ++m_connects[terminalId];

    QStringList attributes;
    for (const Attribute &attribute : body->attributes) {
        attributes.append(attribute.key + QLatin1Char('=') + attribute.value);
    }
    logI(QStringLiteral("Connect экрана terminalId[%1] №%2: очередь[%3] объявлена, атрибуты[%4]")
             .arg(terminalId)
             .arg(response.number)
             .arg(queue, attributes.join(QStringLiteral(", "))));
    return SimulatorReply::json(200, response.toJson());
}

SimulatorReply TerminalBackend::task(const QString &terminalId, const QString &componentName,
                                     const SimulatorRequest &request)
{
    // The id in a task's path is the plugin's terminal; the screen's own id comes in the payload.
    // Mixing up the two would subscribe the wrong terminal.
    if (!m_plugin->servesTerminal(terminalId) || componentName != m_plugin->componentName()) {
        logI(QStringLiteral("Задача для неизвестного плагина terminalId[%1] component[%2]").arg(terminalId, componentName));
        return SimulatorReply::detail(404, QStringLiteral("No plugin at this terminal and component"));
    }
    SimulatorReply refusal;
    const auto body = readBody<TaskData>(request, TaskData::fromJson, &refusal);
    if (!body) {
        return refusal;
    }
    // Only "true" in whatever case, or "1", asks to wait. A missing parameter gives an empty text
    // and counts as not waiting, and so does "wait=yes".
    const QString wait = request.query.queryItemValue(QStringLiteral("wait")).toLower();
    const bool waits = wait == QLatin1String("true") || wait == QLatin1String("1");

    TaskResponse response;
    response.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    response.terminalId = terminalId;
    response.componentKey = componentName;
    response.relativeExpiration = body->relativeExpiration;
    response.method = body->method;
    response.payload = body->payload.toJson();
    response.createdAt = utcText();

    if (body->method != QLatin1String("guest_screen_subscribe")) {
        response.status = 2;
        response.result = failure(QStringLiteral("Unsupported task method: ") + body->method);
    } else if (body->payload.terminalId.isEmpty() || body->payload.componentKey != guestScreenComponentKey()) {
        response.status = 2;
        response.result = failure(QStringLiteral("The subscribe task names no guest screen"));
    } else {
        // Runs with or without wait, so a task answered as in progress has already subscribed the
        // screen. The return value only picks the log wording: a new subscription or an extended
        // one.
        const bool isNew = m_plugin->subscriptions().subscribe(body->payload.terminalId, body->payload.deviceName,
                                                               m_plugin->sessionTimeout(), terminalId);
        logI(QStringLiteral("%1 экрана terminalId[%2] device[%3] на [%4] мин")
                 .arg(isNew ? QStringLiteral("Подписка") : QStringLiteral("Продление подписки"), body->payload.terminalId,
                      body->payload.deviceName)
                 .arg(m_plugin->sessionTimeout().count()));
        if (waits) {
            response.status = 1;
            // The context is that of the plugin's terminal from the path, not of the screen that
            // asked.
            response.result = m_plugin->contextAt(terminalId).toJson();
        } else {
            // Not waited for: the task is answered as taken; the plugin goes on with it.
            response.status = 0;
        }
    }
    response.updatedAt = utcText();
    if (response.status == 2) {
        // Both branches that set status 2 also set the result, and the dereference relies on it; a
        // new failing branch has to do the same.
        logI(QStringLiteral("Задача [%1] отклонена: %2").arg(body->method, JsonText::dump(*response.result)));
    }
    SimulatorReply reply = SimulatorReply::json(200, response.toJson());
    // Only a waited subscribe, status 1, can be held back. The body is complete by now, so a
    // delayed answer carries the context of the task's arrival and may be older than messages the
    // screen got meanwhile. The function is tested first because calling an empty std::function
    // throws.
    if (response.status == 1 && m_subscribeAnswerDelay) {
        reply.delay = m_subscribeAnswerDelay();
        if (reply.delay.count() > 0) {
            logI(QStringLiteral("Ответ на подписку экрана terminalId[%1] задержан на [%2] мс").arg(body->payload.terminalId).arg(reply.delay.count()));
        }
    }
    return reply;
}
