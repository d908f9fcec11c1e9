#pragma once

#include "backend_world.h"
#include "rabbit_messages.h"

#include <memory>

class ServiceAppContext;
class ServiceConnectionHealth;
class ServiceRabbit;
class ServiceReconnectManager;
class ServiceTerminals;

// The backend world with the terminal link on top, as the application wires it: the link
// services registered, a terminal id, a launch payload naming the plugin's terminal "pos-1",
// and a first token. With `withBroker` the terminal backend hands out the test broker's
// credentials and declares the screen's queue on connect. Build it after the TestEnvironment.
class LinkWorld : public BackendWorld {
public:
    static inline const QString kPluginTerminalId = QStringLiteral("pos-1");
    static inline const QString kPluginComponent = QStringLiteral("iiko-front-plugin");

    explicit LinkWorld(bool withBroker = true, QHash<QString, QString> settings = {});
    ~LinkWorld();

    // Stores the launch payload (the plugin's terminal and component), or none.
    void setLaunchPayload(bool present = true);

    std::shared_ptr<ServiceTerminals> serviceTerminals() const;
    std::shared_ptr<ServiceRabbit> rabbit() const;
    std::shared_ptr<ServiceReconnectManager> reconnectManager() const;
    std::shared_ptr<ServiceAppContext> appContext() const;
    std::shared_ptr<ServiceConnectionHealth> health() const;

    QString terminalId() const;
    QString queueName() const;
    // A context for this screen from the plugin's terminal, told apart by `orderNumber`.
    ContextMessage context(const QString &orderNumber, std::optional<QString> createdAt = std::nullopt) const;
    void publish(const QByteArray &body) const;

    // The order number of the context on screen; "" without one.
    QString shownOrderNumber() const;
    // Order numbers of every context stored, in order.
    const QStringList &appliedOrderNumbers() const { return *m_applied; }

private:
    std::shared_ptr<QStringList> m_applied = std::make_shared<QStringList>();
    std::shared_ptr<void> m_subscription;
};
