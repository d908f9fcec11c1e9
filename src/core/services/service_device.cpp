/*
 * Supplies the device name from storage or, when none is usable, from a fetch function that can be
 * replaced at construction. Callers arriving during a fetch wait on one shared future instead of
 * starting their own. A fetched name is kept in memory only and is not written to storage.
 */
#include "core/services/service_device.h"

#include "support/async/run_detached.h"
#include "support/logger/logger_extension.h"
#include "support/storage/stored_value_log.h"
#include "support/storage/tools_storage.h"

#include <QCoroFuture>

namespace {

// The desktop offers no device name of its own: the name is empty unless one is stored.
QCoro::Task<std::optional<QString>> platformDeviceName()
{
    co_return QString();
}

// The limit is inclusive: 256 characters pass, 257 are dropped.
constexpr qsizetype kMaxDeviceNameLength = 256;

} // namespace

ServiceDevice::ServiceDevice(std::shared_ptr<ToolsStorage> storage, Fetch fetch)
    : m_storage(std::move(storage)), m_fetch(fetch ? std::move(fetch) : Fetch(&platformDeviceName))
{
}

void ServiceDevice::init()
{
    try {
        m_deviceName = m_storage->getStringNullable(keyDeviceName);
    } catch (const std::exception &error) {
        logE(QStringLiteral("stored device name cannot be read"), error);
        m_deviceName.reset();
    }
    // An empty stored name counts as none, so the first request still runs the fetch.
    if (m_deviceName && m_deviceName->isEmpty()) {
        m_deviceName.reset();
    } else if (m_deviceName && m_deviceName->size() > kMaxDeviceNameLength) {
        // A device name is a host name or a name staff gave: this one was not.
        logDroppedStoredValue(keyDeviceName, QStringLiteral("longer than %1 characters").arg(kMaxDeviceNameLength));
        m_deviceName.reset();
    }
    logI(QStringLiteral("Вызван ") + m_deviceName.value_or(QStringLiteral("null")));
}

QCoro::Task<QString> ServiceDevice::getDeviceName()
{
    // A successfully fetched empty name counts as known and ends here, while a failed fetch leaves
    // none, so the next call tries again.
    if (m_deviceName) {
        co_return QString(*m_deviceName);
    }
    if (!m_pending) {
        auto done = std::make_shared<QPromise<void>>();
        done->start();
        m_pending = done->future();
        // A copy is needed because the fetch may finish before `runDetached` returns and has then
        // already reset the member.
        const QFuture<void> pending = *m_pending;
        runDetached(runFetch(done), QStringLiteral("ServiceDevice.runFetch"));
        co_await pending;
    } else {
        const QFuture<void> pending = *m_pending;
        co_await pending;
    }
    co_return m_deviceName.value_or(QString());
}

QCoro::Task<> ServiceDevice::runFetch(std::shared_ptr<QPromise<void>> done)
{
    std::optional<QString> name;
    try {
        name = co_await m_fetch();
    } catch (const std::exception &error) {
        logE(QStringLiteral("device name not available"), error);
    }
    // The name is set before the future finishes, since woken waiters read it right away.
    // Resetting the pending future first lets a later call start a new fetch after a failure.
    m_deviceName = name;
    m_pending.reset();
    done->finish();
}
