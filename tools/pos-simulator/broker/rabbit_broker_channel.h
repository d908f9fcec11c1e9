#pragma once

#include "broker/broker_address.h"
#include "broker/broker_channel.h"

#include <amqp.h>

#include <chrono>

// BrokerChannel over rabbitmq-c: one connection with one channel in publisher-confirm mode,
// opened on first use. Every call is synchronous and bounded by the time-out. An operation
// that fails because the connection was lost (the broker closed it, restarted, or is away) is
// tried once more on a new connection, so a broker that dropped its connections is met again
// at the next step.
class RabbitBrokerChannel : public BrokerChannel {
public:
    explicit RabbitBrokerChannel(BrokerAddress address,
                                 std::chrono::milliseconds timeout = std::chrono::seconds(5));
    ~RabbitBrokerChannel() override;

    BrokerResult declareQueue(const QString &queue) override;
    BrokerResult publish(const QString &queue, const QByteArray &body) override;

    bool isOpen() const { return m_connection != nullptr; }

private:
    template <class Operation>
    BrokerResult withConnection(const char *what, Operation operation);
    bool open(QString *error);
    void close();
    BrokerResult declareOnce(const QString &queue);
    BrokerResult publishOnce(const QString &queue, const QByteArray &body);
    // Waits for the broker's confirmation of the last publish.
    BrokerResult awaitConfirm();

    BrokerAddress m_address;
    std::chrono::milliseconds m_timeout;
    amqp_connection_state_t m_connection = nullptr;
};
