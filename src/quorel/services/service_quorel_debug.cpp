/*
 * Keeps the debug switches in the key-value store and passes changes on to whoever acts on them:
 * the log output through an injected coroutine, the slow-request values through the simulation
 * object. Only the lock is held in memory, so each getter reads the store anew. Slow-request
 * setters store first and then apply, because the apply step reads its values back from the store.
 */
#include "quorel/services/service_quorel_debug.h"

#include "support/rest/slow_request_simulation.h"
#include "support/storage/tools_storage.h"

ServiceQuorelDebug::ServiceQuorelDebug(std::shared_ptr<ToolsStorage> storage,
                                       std::shared_ptr<SlowRequestSimulation> slowRequests, LoggerUpdate updateLogger)
    : m_storage(std::move(storage)), m_slowRequests(std::move(slowRequests)), m_updateLogger(std::move(updateLogger))
{
}

bool ServiceQuorelDebug::isDebugEnabled() const
{
    // The lock is tested first, so a stored true still reads as false until setDebugEnabled() has
    // run once.
    return !m_locked && m_storage->getBool(keyDebugEnabled, false);
}

void ServiceQuorelDebug::setDebugEnabled(bool value)
{
    m_storage->putBool(keyDebugEnabled, value);
    // Cleared before the signal, so that a slot calling isDebugEnabled() already reads the new
    // value.
    m_locked = false;
    emit debugEnabledChanged();
}

bool ServiceQuorelDebug::isUseDefaultConfig() const
{
    return m_storage->getBool(keyUseDefaultConfig);
}

void ServiceQuorelDebug::setUseDefaultConfig(bool value)
{
    m_storage->putBool(keyUseDefaultConfig, value);
}

bool ServiceQuorelDebug::isSavedLogsInFile() const
{
    return m_storage->getBool(keyCachedLogsInFile, false);
}

QCoro::Task<> ServiceQuorelDebug::switchSavedLogsInFile()
{
    const bool value = !isSavedLogsInFile();
    // With false stored, true is written here and the same true goes to the logger; the local copy
    // keeps both in step.
    m_storage->putBool(keyCachedLogsInFile, value);
    if (m_updateLogger) {
        co_await m_updateLogger(value);
    }
}

QCoro::Task<> ServiceQuorelDebug::applySavedLogsInFile()
{
    // Calling an empty std::function would throw, so without an updater nothing is awaited.
    if (m_updateLogger) {
        co_await m_updateLogger(isSavedLogsInFile());
    }
}

bool ServiceQuorelDebug::isSlowRequests() const
{
    return m_storage->getBool(keySlowRequests);
}

void ServiceQuorelDebug::setSlowRequests(bool value)
{
    m_storage->putBool(keySlowRequests, value);
    updateSlowRequests();
}

QString ServiceQuorelDebug::getSlowRequestsUrl() const
{
    return m_storage->getString(keySlowRequestsUrl);
}

void ServiceQuorelDebug::setSlowRequestsUrl(const QString &text)
{
    m_storage->putString(keySlowRequestsUrl, text);
    updateSlowRequests();
}

QString ServiceQuorelDebug::getSlowRequestsMs() const
{
    return m_storage->getString(keySlowRequestsMs);
}

void ServiceQuorelDebug::setSlowRequestsMs(const QString &text)
{
    m_storage->putString(keySlowRequestsMs, text);
    updateSlowRequests();
}

void ServiceQuorelDebug::updateSlowRequests()
{
    m_slowRequests->apply(isSlowRequests(), getSlowRequestsUrl(), getSlowRequestsMs());
}
