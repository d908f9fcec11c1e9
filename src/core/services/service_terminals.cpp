#include "core/services/service_terminals.h"

#include "core/api/request.h"
#include "core/api/terminals_rest_client.h"
#include "core/app_translates.h"
#include "core/models/app_context/app_context.h"
#include "core/models/errors/failed_subscribe_error.h"
#include "core/models/log_text.h"
#include "core/services/link/subscribe_answer.h"
#include "core/services/link/subscription_schedule.h"
#include "core/services/service_app_context.h"
#include "core/services/settings_access.h"
#include "core/services/service_auth.h"
#include "core/services/service_connection_health.h"
#include "core/services/service_device.h"
#include "core/services/service_payloads.h"
#include "core/services/service_rabbit.h"
#include "support/async/attempt.h"
#include "support/async/run_detached.h"
#include "support/logger/log_values.h"
#include "support/logger/logger_extension.h"
#include "support/reporting/error_reporter.h"
#include "support/reporting/error_reports.h"
#include "support/storage/stored_value_log.h"
#include "support/storage/tools_storage.h"
#include "support/time/retry_jitter.h"
#include "support/ui/alert_presenter.h"
#include "support/wrappers/wrapper_package_info.h"

#include <QUuid>

namespace {

const QString kSubscribeMethod = QStringLiteral("guest_screen_subscribe");
const QString kUnknownFailure = QStringLiteral("Failed terminals connect");

QString seconds(Clock::Duration duration)
{
    return QString::number(std::chrono::duration_cast<std::chrono::seconds>(duration).count());
}

void report(const AnyError &error)
{
    // With the stack of the place that reports it.
    ErrorReports::captureError(error.typeName(), error.toString());
}

// The link's own requests never forget the launch payload. Their 401 (one that outlived the
// token renewal) fails the step, which the caller retries; only the login data are dropped
// (dropLoginAfter401), so that the retry starts with a new token by the password grant.
bool isUnauthorized(const std::optional<RequestException> &error)
{
    return error && error->response().statusCode == 401;
}

} // namespace

ServiceTerminals::ServiceTerminals(Collaborators collaborators) : m_collaborators(std::move(collaborators)) {}

ServiceTerminals::~ServiceTerminals() = default;

void ServiceTerminals::init()
{
    const std::shared_ptr<ToolsStorage> &storage = m_collaborators.storage;
    std::optional<QString> stored;
    try {
        stored = storage->getStringNullable(keyTerminalId);
    } catch (const std::exception &error) {
        logE(QStringLiteral("stored terminal id cannot be read"), error);
    }
    if (stored && !stored->isEmpty()) {
        // Only a UUID is a terminal id: anything else was not written by this program.
        if (!QUuid::fromString(*stored).isNull()) {
            m_terminalId = *stored;
            return;
        }
        logDroppedStoredValue(keyTerminalId, QStringLiteral("not a UUID, a new terminal id is created"));
    }
    m_terminalId = QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
        storage->putString(keyTerminalId, m_terminalId);
    } catch (const std::exception &error) {
        logE(QStringLiteral("terminal id not stored"), error);
    }
}

void ServiceTerminals::setData(std::optional<ConnectResponse> response)
{
    logI(QStringLiteral("Вызван ") + logText(response));
    m_connectData = std::move(response);
    noteSessionTimeout();
}

void ServiceTerminals::noteSessionTimeout()
{
    std::optional<qint64> given;
    if (m_connectData && m_connectData->config.data) {
        given = m_connectData->config.data->sessionTimeoutMinutes;
    }
    const std::optional<LogLine> outOfRange = SubscriptionSchedule::sessionTimeoutOutOfRange(given);
    if (!outOfRange) {
        m_loggedSessionTimeout.reset();
        return;
    }
    if (m_loggedSessionTimeout != given) {
        logLine(*outOfRange);
        m_loggedSessionTimeout = given;
    }
}

QCoro::Task<ConnectData> ServiceTerminals::buildConnectData()
{
    auto self = shared_from_this();
    auto naming = m_collaborators.device->getDeviceName();
    const QString deviceName = co_await naming;

    QString version;
    QString buildNumber;
    std::optional<AnyError> versionFailure;
    auto packageInfo = m_collaborators.packageInfo();
    if (!packageInfo->isInitialized()) {
        versionFailure = co_await attempt(packageInfo->init());
    }
    if (!versionFailure) {
        try {
            version = packageInfo->getVersion().trimmed();
            buildNumber = packageInfo->getBuildNumber().trimmed();
        } catch (...) {
            versionFailure = AnyError::fromException(std::current_exception());
        }
    }
    if (versionFailure) {
        logE(QStringLiteral("Connect: не удалось прочитать версию приложения"), versionFailure->toString());
        version.clear();
    }
    const QString versionLabel = version.isEmpty() ? QString() : WrapperPackageInfo::versionLabel(version, buildNumber);
    if (versionLabel.isEmpty()) {
        logI(QStringLiteral("Connect: версия приложения недоступна, атрибут App.*.Version пропущен"));
    }

    ConnectData data;
    auto add = [&data](const QString &key, const QString &value) {
        if (!value.isEmpty()) {
            data.attributes.append(Attribute{key, value});
        }
    };
    add(QStringLiteral("Device.os"), QStringLiteral("windows"));
    add(QStringLiteral("Device.name"), deviceName);
    add(QStringLiteral("App.%1.Version").arg(m_collaborators.componentKey), versionLabel);
    add(QStringLiteral("Device.DeviceGuid"), m_terminalId);
    if (const auto &payload = m_collaborators.payloads->payload()) {
        const TerminalInfo &info = payload->payload.terminalInfo;
        add(QStringLiteral("Iiko.Restaurant.Address"), info.restaurant.address);
        add(QStringLiteral("Iiko.Restaurant.CompanyName"), info.restaurant.companyName);
        add(QStringLiteral("Iiko.Restaurant.Name"), info.restaurant.name);
        add(QStringLiteral("Iiko.Terminal.Name"), info.terminal.name);
        add(QStringLiteral("Iiko.Terminal.Group.Id"), info.terminalGroup.id);
        add(QStringLiteral("Iiko.Terminal.Group.Name"), info.terminalGroup.name);
    }
    co_return data;
}

QCoro::Task<Outcome<ConnectResponse>> ServiceTerminals::sendConnect(SendConnectOptions options)
{
    auto self = shared_from_this();
    // After a refused renewal no login data are held: the link gets a new token by itself.
    auto ensuring = m_collaborators.auth->ensureToken(QStringLiteral("sendConnect"));
    const std::optional<AnyError> noToken = co_await ensuring;
    if (noToken) {
        co_return Outcome<ConnectResponse>::failure(*noToken);
    }
    // A listener that still consumes the screen's queue stops before the backend declares the
    // queue again: stopped after, it would leave the auto-delete queue without consumers, the
    // broker would delete it, and the new listener would find none (and what was published in
    // between would be lost).
    if (auto rabbit = m_collaborators.rabbit(); rabbit->isClientCreated() || rabbit->isStarting()) {
        auto stopping = rabbit->stopListen(true);
        co_await stopping;
    }
    auto building = buildConnectData();
    const ConnectData data = co_await building;

    auto client = m_collaborators.client;
    const QString componentKey = m_collaborators.componentKey;
    const QString terminalId = m_terminalId;
    Request<ConnectResponse> request([client, componentKey, data, terminalId] { return client->sendConnect(componentKey, data, terminalId); });
    if (options.withProgressDialog && m_collaborators.progress) {
        request.withProgressDialog(m_collaborators.progress());
    }
    auto sending = request.send();
    const ResponseDetails<ConnectResponse> details = co_await sending;
    Outcome<ConnectResponse> outcome = Request<ConnectResponse>::outcome(details, kUnknownFailure);
    if (!outcome.isSuccess()) {
        dropLoginAfter401(details.errorApi, QStringLiteral("sendConnect"));
        co_return outcome;
    }

    setData(outcome.value());
    auto rabbit = m_collaborators.rabbit();
    if (std::optional<AnyError> listenFailure = co_await attempt(rabbit->startListen(outcome.value().rabbitMqConfig))) {
        // The response stays stored: the next subscription check renews from it.
        co_return Outcome<ConnectResponse>::failure(std::move(*listenFailure));
    }
    co_return outcome;
}

QCoro::Task<Outcome<std::optional<TaskResponse>>> ServiceTerminals::sendSubscribe(SendSubscribeOptions options)
{
    using Result = Outcome<std::optional<TaskResponse>>;
    auto self = shared_from_this();
    const QString source = options.source;
    auto naming = m_collaborators.device->getDeviceName();
    const QString deviceName = co_await naming;

    const auto &payload = m_collaborators.payloads->payload();
    if (!payload) {
        logE(QStringLiteral("sendSubscribe[%1] пропущен: pluginConnectionData == null").arg(source));
        m_collaborators.health->markSubscribeError(QStringLiteral("pluginConnectionData == null"), source);
        co_return Result::success(std::nullopt);
    }
    const Connection connection = payload->payload.connection;
    const auto startedAt = Clock::current().nowPoint();
    logI(QStringLiteral("sendSubscribe[%1] старт terminalIdПлагина[%2] componentПлагина[%3] terminalIdЛокальный[%4]")
             .arg(source, connection.terminalId, connection.componentName, m_terminalId));

    // A context from the queue after this point may be newer than whatever the answer carries.
    const quint64 queueContextsAtRequest = m_collaborators.rabbit()->appliedContexts();
    auto ensuring = m_collaborators.auth->ensureToken(QStringLiteral("sendSubscribe[%1]").arg(source));
    const std::optional<AnyError> noToken = co_await ensuring;
    if (noToken) {
        m_collaborators.health->markSubscribeError(noToken->toString(), source);
        if (options.restartTimerOnSuccess) {
            startSubscriptionTimer();
        }
        co_return Result::failure(*noToken);
    }

    TaskData task;
    task.method = kSubscribeMethod;
    task.relativeExpiration = kSubscribeTaskExpiration;
    task.payload.terminalId = m_terminalId;
    task.payload.deviceName = deviceName;
    task.payload.componentKey = m_collaborators.componentKey;
    auto client = m_collaborators.client;
    Request<TaskResponse> request(
        [client, connection, task] { return client->sendTask(connection.componentName, task, connection.terminalId, true); });
    auto sending = request.send();
    const ResponseDetails<TaskResponse> details = co_await sending;
    const qint64 elapsedMs = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::current().nowPoint() - startedAt).count();

    if (details.isError || !details.data) {
        logE(QStringLiteral("sendSubscribe[%1] ошибка запроса elapsedMs[%2] details[%3]").arg(source).arg(elapsedMs).arg(details.toString()));
        m_collaborators.health->markSubscribeError(details.toString(), source);
        dropLoginAfter401(details.errorApi, QStringLiteral("sendSubscribe[%1]").arg(source));
        if (options.restartTimerOnSuccess) {
            startSubscriptionTimer();
        }
        const auto failed = Request<TaskResponse>::outcome(details, kUnknownFailure);
        co_return Result::failure(failed.error(), failed.requestFailure());
    }

    const TaskResponse &response = *details.data;
    logI(QStringLiteral("sendSubscribe[%1] ответ status[%2] elapsedMs[%3]").arg(source).arg(response.status).arg(elapsedMs));
    switch (response.status) {
    case 0:
        logI(QStringLiteral("sendSubscribe[%1] задача в работе (status=0), плагин обработает асинхронно — повтор по таймеру").arg(source));
        if (options.restartTimerOnSuccess) {
            startSubscriptionTimer();
        }
        co_return Result::success(response);
    case 1:
    case 3:
        completeSubscribeSuccess(response, options.restartTimerOnSuccess, source, queueContextsAtRequest);
        co_return Result::success(response);
    default:
        if (options.restartTimerOnSuccess) {
            startSubscriptionTimer();
        }
        co_return Result::failure(failedSubscribeErrorForResponse(response, source));
    }
}

void ServiceTerminals::dropLoginAfter401(const std::optional<RequestException> &error, const QString &operation)
{
    if (!isUnauthorized(error) || !m_collaborators.auth->authData()) {
        return;
    }
    logW(QStringLiteral("%1: 401 после обновления токена, данные входа сброшены, payload сохранен").arg(operation));
    m_collaborators.auth->clear();
}

void ServiceTerminals::completeSubscribeSuccess(const TaskResponse &response, bool restartTimer, const QString &source,
                                                quint64 queueContextsAtRequest)
{
    m_timerErrorSince.reset();
    m_collaborators.health->markSubscribeSuccess(source);
    updateSubscribedAt();
    if (restartTimer) {
        startSubscriptionTimer();
    }
    if (!response.result) {
        return;
    }
    if (!SubscribeAnswer::mayApplyContext(queueContextsAtRequest, m_collaborators.rabbit()->appliedContexts())) {
        logI(QStringLiteral("sendSubscribe[%1] контекст ответа пропущен: после запроса применен более новый контекст из очереди").arg(source));
        return;
    }
    // The answer carries the POS's current state: shown at once, without waiting for the queue.
    try {
        const AppContext context = AppContext::fromJson(*response.result);
        m_collaborators.contexts->setContext(context);
        logI(QStringLiteral("sendSubscribe[%1] контекст применен terminalIdКонтекста[%2] currentIikoScreen[%3] orderOpened[%4]")
                 .arg(source, context.terminalId.value_or(QStringLiteral("null")),
                      context.currentIikoScreen.value_or(QStringLiteral("null")), LogValues::flag(context.orderOpened)));
    } catch (const std::exception &error) {
        // The subscription itself succeeded; only the context it brought is dropped.
        logE(QStringLiteral("sendSubscribe[%1] контекст ответа не прочитан").arg(source), error);
        report(AnyError::fromException(std::current_exception()));
    }
}

AnyError ServiceTerminals::failedSubscribeErrorForResponse(const TaskResponse &response, const QString &source)
{
    const std::optional<QString> message = extractTaskErrorMessage(response.result);
    const QString resultText = response.result ? logText(*response.result) : QStringLiteral("null");
    logE(QStringLiteral("sendSubscribe[%1] завершился неуспешно по статусу status[%2] result[%3]").arg(source).arg(response.status).arg(resultText));
    m_collaborators.health->markSubscribeError(QStringLiteral("status[%1] result[%2]").arg(response.status).arg(resultText), source);
    return AnyError::from(FailedSubscribeError(message));
}

std::optional<QString> ServiceTerminals::extractTaskErrorMessage(const std::optional<Json> &result)
{
    if (!result || result->is_null()) {
        return std::nullopt;
    }
    if (result->is_string()) {
        return JsonText::toQString(result->get<std::string>());
    }
    if (result->is_object() && result->contains("message")) {
        const Json &entry = (*result)["message"];
        if (entry.is_null()) {
            return std::nullopt;
        }
        return entry.is_string() ? JsonText::toQString(entry.get<std::string>()) : JsonText::dump(entry);
    }
    return JsonText::dump(*result);
}

void ServiceTerminals::startSubscriptionTimer()
{
    m_subscriptionTimer.cancel();
    logI(QStringLiteral("Запуск таймера подписки через [%1] сек последнееОбновление[%2]").arg(seconds(kSubscriptionCheckInterval), LogValues::localIso(subscribedAt())));
    armSubscriptionCheck(kSubscriptionCheckInterval);
}

void ServiceTerminals::armSubscriptionCheck(Clock::Duration delay)
{
    std::weak_ptr<ServiceTerminals> weak = weak_from_this();
    m_subscriptionTimer.startOnce(delay, [weak] {
        if (auto self = weak.lock()) {
            // Runs on by itself; every error ends inside it.
            runDetached(self->onSubscriptionTimerFire(), QStringLiteral("ServiceTerminals.onSubscriptionTimerFire"));
        }
    });
}

void ServiceTerminals::updateSubscribedAt()
{
    m_subscribedAt = Clock::current().stamp();
}

void ServiceTerminals::ensureListening()
{
    if (!m_connectData) {
        return;
    }
    auto rabbit = m_collaborators.rabbit();
    // Whatever lost the consumer without asking for a rebuild, the screen must not stay deaf.
    if (rabbit->hasOpenConsumer() || rabbit->isStarting() || !m_collaborators.isRebuildIdle()) {
        return;
    }
    logI(QStringLiteral("_onSubscriptionTimerFire: consumer не открыт, полный reconnect"));
    emit rebuildWanted(ServiceRabbit::reasonConsumerMissing);
}

QCoro::Task<> ServiceTerminals::onSubscriptionTimerFire()
{
    auto self = shared_from_this();
    if (m_isDisposed) {
        co_return;
    }
    ensureListening();
    std::optional<qint64> sessionTimeout;
    if (m_connectData && m_connectData->config.data) {
        sessionTimeout = m_connectData->config.data->sessionTimeoutMinutes;
    }
    const auto check = SubscriptionSchedule::check(m_connectData.has_value(), sessionTimeout, m_subscribedAt, Clock::current().stamp());
    for (const LogLine &line : check.log) {
        logLine(line);
    }
    switch (check.action) {
    case SubscriptionSchedule::Check::Action::FullReconnect:
        emit fullRebuildDue(sourceTimer);
        co_return;
    case SubscriptionSchedule::Check::Action::StillCurrent:
        startSubscriptionTimer();
        co_return;
    case SubscriptionSchedule::Check::Action::Subscribe:
        break;
    }

    const Outcome<std::optional<TaskResponse>> outcome = co_await attempt(
        sendSubscribe(SendSubscribeOptions{.restartTimerOnSuccess = false, .source = sourceTimer}));
    const std::optional<AnyError> failure = outcome.isSuccess() ? std::nullopt : std::optional<AnyError>(outcome.error());
    if (m_isDisposed) {
        co_return;
    }
    if (!failure) {
        startSubscriptionTimer();
        co_return;
    }
    m_collaborators.health->markSubscribeError(failure->toString(), sourceTimerCallbackError);
    logE(QStringLiteral("_onSubscriptionTimerFire завершился с ошибкой, включаем восстановление"), failure->toString());
    auto recovering = handleSubscriptionTimerError(*failure);
    co_await recovering;
}

QCoro::Task<> ServiceTerminals::handleSubscriptionTimerError(AnyError error)
{
    auto self = shared_from_this();
    const auto recovery = SubscriptionSchedule::afterFailure(m_timerErrorSince, Clock::current().stamp());
    m_timerErrorSince = recovery.errorSince;
    for (const LogLine &line : recovery.log) {
        logLine(line);
    }
    if (recovery.action == SubscriptionSchedule::Recovery::Action::ShowAlert) {
        auto showing = showSubscriptionErrorPopup(error);
        co_await showing;
        co_return;
    }
    m_subscriptionTimer.cancel();
    armSubscriptionCheck(RetryJitter::current().spread(kSubscriptionRetryInterval));
}

QCoro::Task<> ServiceTerminals::showSubscriptionErrorPopup(AnyError error)
{
    auto self = shared_from_this();
    if (m_isErrorPopupShown) {
        co_return;
    }
    AlertRequest alert;
    alert.title = AppTranslates::toString(AppTranslates::errorUnknown);
    alert.debugMessage = error.toString();
    alert.isError = true;
    alert.buttonText = AppTranslates::toString(AppTranslates::alertRepeat);
    alert.autoTapButtonAfter = std::chrono::duration_cast<std::chrono::milliseconds>(kErrorPopupAutoRetry);
    alert.isCancelable = false;

    AlertClosing closing = AlertClosing::NotShown;
    std::optional<AnyError> showFailure;
    if (auto presenter = m_collaborators.alerts()) {
        m_isErrorPopupShown = true;
        const Outcome<AlertClosing> shown = co_await attempt(presenter->showAlertAndWait(alert));
        if (shown.isSuccess()) {
            closing = shown.value();
        } else {
            showFailure = shown.error();
        }
        m_isErrorPopupShown = false;
    }
    if (m_isDisposed) {
        co_return;
    }
    if (showFailure) {
        // Without the alert the cycle goes on by its 5-minute retry.
        logE(QStringLiteral("Не удалось показать popup"), showFailure->toString());
        report(*showFailure);
        closing = AlertClosing::NotShown;
    }

    switch (closing) {
    case AlertClosing::NotShown:
        logE(QStringLiteral("Не удалось показать popup: отсутствует контекст"));
        m_subscriptionTimer.cancel();
        armSubscriptionCheck(RetryJitter::current().spread(kSubscriptionRetryInterval));
        break;
    case AlertClosing::ButtonPressed:
        // The retry runs on by itself, so that alert after alert does not nest.
        runDetached(onSubscriptionTimerFire(), QStringLiteral("ServiceTerminals.onSubscriptionTimerFire"));
        break;
    case AlertClosing::Dismissed:
        // Closed because display data arrived: the link may work again, but nothing would check
        // the subscription any more. The check is armed again.
        logI(QStringLiteral("popup закрыт без повтора, перезапуск таймера подписки"));
        startSubscriptionTimer();
        break;
    }
}

void ServiceTerminals::updateConfig(const TerminalConfigData &data)
{
    logI(QStringLiteral("data [%1]").arg(logText(data)));
    if (!m_connectData) {
        return;
    }
    TerminalConfig config = m_connectData->config;
    config.data = data;
    m_connectData = m_connectData->copyWith(config);
    noteSessionTimeout();
}

QString ServiceTerminals::getSettingsPin() const
{
    const std::optional<QString> terminalPin = (m_connectData && m_connectData->config.data)
                                                   ? m_connectData->config.data->settingsPin
                                                   : std::nullopt;
    return SettingsAccess::decide(terminalPin, m_collaborators.defaultSettingsPin).pin;
}

void ServiceTerminals::clear()
{
    setData(std::nullopt);
    m_subscriptionTimer.cancel();
    emit connectionForgotten();
    m_timerErrorSince.reset();
}

void ServiceTerminals::onDispose()
{
    m_isDisposed = true;
    m_subscriptionTimer.cancel();
    emit connectionForgotten();
    m_timerErrorSince.reset();
    m_isErrorPopupShown = false;
}
