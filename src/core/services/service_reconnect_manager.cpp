#include "core/services/service_reconnect_manager.h"

#include "core/services/service_connection_health.h"
#include "core/services/service_payloads.h"
#include "core/services/service_rabbit.h"
#include "core/services/service_terminals.h"
#include "support/async/attempt.h"
#include "support/async/run_detached.h"
#include "support/async/with_timeout.h"
#include "support/logger/logger_extension.h"
#include "support/rest/any_error.h"
#include "support/time/retry_jitter.h"

#include <stdexcept>

namespace {

QString prefix(const QString &source)
{
    return QStringLiteral("ServiceReconnectManager[%1]: ").arg(source);
}

[[noreturn]] void rethrow(const AnyError &error)
{
    if (const auto exception = error.exception()) {
        std::rethrow_exception(exception);
    }
    throw std::runtime_error(error.toString().toStdString());
}

QCoro::Task<> stopListenStep(std::shared_ptr<ServiceRabbit> rabbit)
{
    auto stopping = rabbit->stopListen(false);
    co_await stopping;
}

QCoro::Task<> sendConnectStep(std::shared_ptr<ServiceTerminals> terminals)
{
    auto connecting = terminals->sendConnect(SendConnectOptions{});
    const auto outcome = co_await connecting;
    if (!outcome.isSuccess()) {
        rethrow(outcome.error());
    }
}

QCoro::Task<> subscribeStep(std::shared_ptr<ServiceTerminals> terminals, QString source)
{
    auto subscribing = terminals->sendSubscribe(
        SendSubscribeOptions{.restartTimerOnSuccess = true, .source = source});
    const auto outcome = co_await subscribing;
    if (!outcome.isSuccess()) {
        rethrow(outcome.error());
    }
    if (!outcome.value()) {
        throw std::runtime_error("sendSubscribe вернул null");
    }
}

} // namespace

ServiceReconnectManager::ServiceReconnectManager(Collaborators collaborators) : m_collaborators(std::move(collaborators)) {}
ServiceReconnectManager::~ServiceReconnectManager() = default;

std::chrono::seconds ServiceReconnectManager::retryDelay(int attempt)
{
    if (attempt >= 6) {
        return kMaxRetryDelay;
    }
    const auto seconds = std::chrono::seconds(qint64(1) << std::max(attempt, 1));
    return std::min(seconds, kMaxRetryDelay);
}

void ServiceReconnectManager::requestFullReconnect(const QString &source)
{
    if (m_isDisposed) {
        return;
    }
    if (!m_collaborators.payloads->payload()) {
        logI(prefix(source) + QStringLiteral("pluginConnectionData == null, пропускаем"));
        return;
    }
    logI(prefix(source) + QStringLiteral("запрос полного реконнекта"));
    m_queuedSource = source;
    std::weak_ptr<ServiceReconnectManager> weak = weak_from_this();
    m_debounceTimer.startOnce(kDebounce, [weak, source] {
        auto self = weak.lock();
        if (!self) {
            return;
        }
        const QString queued = self->m_queuedSource.value_or(source);
        self->m_queuedSource.reset();
        runDetached(self->runFullReconnect(queued), QStringLiteral("ServiceReconnectManager.runFullReconnect"));
    });
}

void ServiceReconnectManager::requestRepeat(const QString &source)
{
    if (m_isDisposed) {
        return;
    }
    if (m_isRunning) {
        queueRepeat(source);
        return;
    }
    requestFullReconnect(source);
}

void ServiceReconnectManager::queueRepeat(const QString &source)
{
    logI(prefix(source) + QStringLiteral("реконнект уже выполняется, поставим в очередь повтор"));
    m_hasQueuedRepeat = true;
    m_queuedSource = source;
}

QCoro::Task<> ServiceReconnectManager::runFullReconnect(QString source)
{
    auto self = shared_from_this();
    if (m_isDisposed) {
        co_return;
    }
    if (m_isRunning) {
        queueRepeat(source);
        co_return;
    }
    m_isRunning = true;
    m_retryTimer.cancel();
    m_debounceTimer.cancel();
    logI(prefix(source) + QStringLiteral("старт полного реконнекта attempt[%1]").arg(m_attempt + 1));
    const auto rabbit = m_collaborators.rabbit;
    rabbit->setFullReconnectInProgress(true);

    const std::optional<AnyError> failure = co_await ::attempt(runSteps(source));
    try {
        if (!failure) {
            m_attempt = 0;
            logI(prefix(source) + QStringLiteral("полный реконнект успешен"));
        } else {
            logE(prefix(source) + QStringLiteral("ошибка полного реконнекта"), failure->toString());
            m_collaborators.health->markReconnectFailed(failure->toString(), source);
            scheduleRetry(source);
        }
    } catch (const std::exception &error) {
        logE(prefix(source) + QStringLiteral("ошибка после полного реконнекта"), error);
    }
    rabbit->setFullReconnectInProgress(false);
    m_isRunning = false;

    if (!m_isDisposed && m_hasQueuedRepeat) {
        m_hasQueuedRepeat = false;
        const QString queued = m_queuedSource.value_or(source);
        m_queuedSource.reset();
        requestFullReconnect(queued);
    }
}

QCoro::Task<> ServiceReconnectManager::runSteps(QString source)
{
    auto stopping = runStep([rabbit = m_collaborators.rabbit] { return stopListenStep(rabbit); }, source, stepStopListen);
    co_await stopping;
    auto connecting = runStep([terminals = m_collaborators.terminals] { return sendConnectStep(terminals); }, source, stepSendConnect);
    co_await connecting;
    auto subscribing = runStep([terminals = m_collaborators.terminals, source] { return subscribeStep(terminals, source); }, source,
                               stepSubscribe);
    co_await subscribing;
}

QCoro::Task<> ServiceReconnectManager::runStep(std::function<QCoro::Task<>()> action, QString source, QString stepName)
{
    logI(prefix(source) + QStringLiteral("шаг[%1] старт").arg(stepName));
    // The action is not cancelled by the limit: it may still finish in the background.
    const std::optional<AnyError> failure = co_await ::attempt(
        withTimeout(toFuture(action()), kStepTimeout, prefix(source) + QStringLiteral("таймаут шага[%1]").arg(stepName)));
    if (failure) {
        logE(prefix(source) + QStringLiteral("ошибка шага[%1]").arg(stepName), failure->toString());
        std::rethrow_exception(failure->exception());
    }
    logI(prefix(source) + QStringLiteral("шаг[%1] успешен").arg(stepName));
}

void ServiceReconnectManager::scheduleRetry(const QString &source)
{
    if (m_isDisposed || m_retryTimer.isActive()) {
        return;
    }
    const int attempt = ++m_attempt;
    // Spread, so that screens that lost the link together do not retry together.
    const auto wait = RetryJitter::current().spread(retryDelay(attempt));
    logI(prefix(source) + QStringLiteral("планируем повтор attempt[%1] delaySec[%2]").arg(attempt).arg(QString::number(wait.count() / 1000.0)));
    m_collaborators.health->markReconnectScheduled(attempt, wait, source);
    std::weak_ptr<ServiceReconnectManager> weak = weak_from_this();
    m_retryTimer.startOnce(wait, [weak, source] {
        if (auto self = weak.lock()) {
            runDetached(self->runFullReconnect(source), QStringLiteral("ServiceReconnectManager.runFullReconnect"));
        }
    });
}

void ServiceReconnectManager::cancelPending()
{
    m_debounceTimer.cancel();
    m_retryTimer.cancel();
    m_queuedSource.reset();
    m_hasQueuedRepeat = false;
}

void ServiceReconnectManager::onDispose()
{
    m_isDisposed = true;
    cancelPending();
}
