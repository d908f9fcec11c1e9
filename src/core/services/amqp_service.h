#pragma once

#include "core/services/amqp/amqp_client.h"

#include <QCoro/QCoroTask>
#include <QLoggingCategory>

#include <functional>
#include <memory>

Q_DECLARE_LOGGING_CATEGORY(lcAmqp)

// The one broker connection of the screen and its one channel. Every client gets a unique
// connection name and a session number; results and errors of a session that was closed or
// replaced in the meantime are recognised by their number and dropped.
//
// The message intake installs the three callbacks before each connect.
class AmqpService {
public:
    using ErrorCallback = std::function<void(const std::exception &)>;

    // Creates the client of a new session (the previous one must have been closed). The
    // connection name in `settings` gets a random prefix.
    void createClient(AmqpConnectionSettings settings);

    // Opens the channel of the current client, connecting first. A connect overtaken by a
    // close or a new client closes its channel quietly and returns normally. Failures are
    // reported through the callbacks (when their session is current) and rethrown.
    QCoro::Task<> connect();
    // Closes channel and client; never throws.
    QCoro::Task<> close();

    // The current client; throws std::logic_error "AMQP client не инициализирован" when none.
    AmqpClient &getClient() const;
    AmqpClient *client() const { return m_client.get(); }
    AmqpChannel *channel() const { return m_channel.get(); }
    std::shared_ptr<AmqpChannel> channelPtr() const { return m_channel; }
    int session() const { return m_session; }

    std::function<void()> onConnected;
    std::function<void()> onDisconnected;
    ErrorCallback onError;

    // An 8-character random text, "_" and the name.
    static QString getRandomConnectionName(const QString &name);
    static QString getRandomString();

    void handleError(const std::exception &error, int session);

private:
    void onClientConnectedAndChannelCreated(std::shared_ptr<AmqpChannel> channel, int session);

    std::shared_ptr<AmqpClient> m_client;
    std::shared_ptr<AmqpChannel> m_channel;
    int m_session = 0;
};
