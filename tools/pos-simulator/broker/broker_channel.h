#pragma once

#include <QByteArray>
#include <QString>

// The outcome of one broker operation.
struct BrokerResult {
    enum class Status {
        ok,
        // Published, but no queue of that name exists: the broker dropped the message.
        unroutable,
        failed,
    };
    Status status = Status::ok;
    QString error;

    bool isOk() const { return status == Status::ok; }
    static BrokerResult ok() { return {}; }
    static BrokerResult unroutable() { return {Status::unroutable, QStringLiteral("no such queue")}; }
    static BrokerResult failed(QString error) { return {Status::failed, std::move(error)}; }
};

// What the simulator does on the broker: the terminal backend declares a screen's queue, the
// plugin publishes to it (through the default exchange, routed by the queue name).
class BrokerChannel {
public:
    virtual ~BrokerChannel() = default;

    // Declares the queue durable, not exclusive and auto-delete, as the guest screen expects
    // to find it; an existing queue of that kind is left as it is.
    virtual BrokerResult declareQueue(const QString &queue) = 0;
    // Publishes `body` (JSON) to the queue; ok only once the broker has confirmed it.
    virtual BrokerResult publish(const QString &queue, const QByteArray &body) = 0;
};
