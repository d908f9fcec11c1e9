#pragma once

#include <QCoro/QCoroTask>
#include <QFuture>
#include <QPromise>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class ToolsStorage;

// The device name sent with connect and subscribe: the stored one, else what the platform
// gives (nothing on the desktop, so the name is ""). A lazy singleton of the registry, built with
// the store.
class ServiceDevice {
public:
    static inline const QString keyDeviceName = QStringLiteral("ServiceDevice.keyDeviceName");

    using Fetch = std::function<QCoro::Task<std::optional<QString>>()>;

    // `fetch` asks the platform for the name; by default it has none.
    explicit ServiceDevice(std::shared_ptr<ToolsStorage> storage, Fetch fetch = {});

    // Reads the stored name (nothing when absent).
    void init();
    // The known name; otherwise one fetch, however many callers wait for it. "" when the
    // fetch brings nothing.
    QCoro::Task<QString> getDeviceName();

    const std::optional<QString> &deviceName() const { return m_deviceName; }

private:
    QCoro::Task<> runFetch(std::shared_ptr<QPromise<void>> done);

    std::shared_ptr<ToolsStorage> m_storage;
    Fetch m_fetch;
    std::optional<QString> m_deviceName;
    std::optional<QFuture<void>> m_pending;
};
