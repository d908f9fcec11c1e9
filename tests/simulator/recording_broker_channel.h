#pragma once

#include "broker/broker_channel.h"

#include <QList>
#include <QPair>
#include <QStringList>

// A broker channel that keeps what it was asked to do and answers as told; for tests of the
// simulator's own logic (the broker tests use the real one).
class RecordingBrokerChannel : public BrokerChannel {
public:
    BrokerResult declareQueue(const QString &queue) override
    {
        declared.append(queue);
        return declareResult;
    }

    BrokerResult publish(const QString &queue, const QByteArray &body) override
    {
        published.append({queue, body});
        return publishResult;
    }

    QStringList declared;
    QList<QPair<QString, QByteArray>> published;
    BrokerResult declareResult = BrokerResult::ok();
    BrokerResult publishResult = BrokerResult::ok();
};
