#pragma once

#include "core/services/amqp/amqp_connection_settings.h"
#include "core/services/amqp/amqp_error.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <memory>

class AmqpChannel;
class AmqpConsumer;
class AmqpWorker;

// An AMQP 0-9-1 client with one connection, for the application's thread. The blocking
// protocol work runs on a thread of its own; every result comes back here.
//
// `channel()` connects when needed (with the settings' number of attempts and the wait between
// them) and opens a channel. Errors that happen outside any call (the broker closing the
// connection or a channel, a missed heartbeat) are reported by `error`; consumer streams end
// when their channel or the connection closes.
class AmqpClient : public QObject {
    Q_OBJECT

public:
    explicit AmqpClient(AmqpConnectionSettings settings, QObject *parent = nullptr);
    ~AmqpClient() override;

    const AmqpConnectionSettings &settings() const { return m_settings; }
    // A small number that tells clients apart in log lines.
    int identity() const { return m_identity; }

    QCoro::Task<std::shared_ptr<AmqpChannel>> channel();
    // Closes the connection; consumer streams end. Never throws.
    QCoro::Task<> close();
    bool isClosed() const { return m_closed; }

    // Internal to the channel and consumer classes.
    AmqpWorker *worker() const { return m_worker; }
    void registerConsumer(const QString &tag, AmqpConsumer *consumer);

signals:
    void error(const AmqpError &error);

private:
    QCoro::Task<> ensureConnected();
    void onDelivered(const QString &tag, const QByteArray &body);
    void onConsumerEnded(const QString &tag, const std::optional<AmqpError> &error);

    AmqpConnectionSettings m_settings;
    int m_identity;
    QThread m_thread;
    AmqpWorker *m_worker = nullptr;
    bool m_closed = false;
    QHash<QString, QPointer<AmqpConsumer>> m_consumers;
};

// One channel of an AmqpClient.
class AmqpChannel {
public:
    AmqpChannel(AmqpClient *client, int number);

    int number() const { return m_number; }
    int identity() const { return m_identity; }
    QCoro::Task<> declareQueuePassive(const QString &queue);
    // Starts a consumer with automatic acknowledgement.
    QCoro::Task<std::shared_ptr<AmqpConsumer>> consume(const QString &queue, const QString &consumerTag);
    QCoro::Task<> close();

private:
    QPointer<AmqpClient> m_client;
    int m_number;
    int m_identity;
};

// The message stream of one consumer.
class AmqpConsumer : public QObject {
    Q_OBJECT

public:
    explicit AmqpConsumer(QString tag) : m_tag(std::move(tag)) {}
    const QString &tag() const { return m_tag; }
    bool isEnded() const { return m_ended; }

    // Called by the client.
    void deliver(const QByteArray &body) { emit message(body); }
    void end(const std::optional<AmqpError> &error);

signals:
    void message(const QByteArray &body);
    void done();
    void failed(const AmqpError &error);

private:
    QString m_tag;
    bool m_ended = false;
};
