/*
 * Holds one AMQP client and one channel, and ties each asynchronous outcome to a session number.
 * createClient and close both raise that number, while connect copies it before suspending and
 * compares the copy once the channel arrives. A match stores the channel and fires onConnected; a
 * mismatch closes the late channel instead. Failures of connect go through handleError, which
 * makes the same comparison before it calls the error callbacks.
 */
#include "core/services/amqp_service.h"

#include <QRandomGenerator>

#include <stdexcept>

Q_LOGGING_CATEGORY(lcAmqp, "AMQP")

namespace {

const char kNoClient[] = "AMQP client не инициализирован";

} // namespace

QString AmqpService::getRandomString()
{
    static const QString alphabet = QStringLiteral("AaBbCcDdEeFfGgHhIiJjKkLlMmNnOoPpQqRrSsTtUuVvWwXxYyZz1234567890");
    QRandomGenerator generator(QRandomGenerator::global()->generate());
    QString text;
    text.reserve(8);
    for (int i = 0; i < 8; ++i) {
        // The upper bound is exclusive: with 62 characters the index runs from 0 to 61.
        text.append(alphabet.at(int(generator.bounded(quint32(alphabet.size())))));
    }
    return text;
}

QString AmqpService::getRandomConnectionName(const QString &name)
{
    return getRandomString() + QLatin1Char('_') + name;
}

void AmqpService::createClient(AmqpConnectionSettings settings)
{
    settings.connectionName = getRandomConnectionName(settings.connectionName);
    // A connect still suspended for the previous session finds a different number when it resumes,
    // so its channel is not stored.
    ++m_session;
    // The previous client was closed by the caller; whatever it still reports is stale.
    auto client = std::shared_ptr<AmqpClient>(new AmqpClient(std::move(settings)), [](AmqpClient *c) { c->deleteLater(); });
    QObject::connect(client.get(), &AmqpClient::error, client.get(), [this](const AmqpError &error) {
        handleError(error, m_session);
    });
    m_client = std::move(client);
}

AmqpClient &AmqpService::getClient() const
{
    if (!m_client) {
        throw std::logic_error(kNoClient);
    }
    return *m_client;
}

QCoro::Task<> AmqpService::connect()
{
    if (!m_client) {
        throw std::logic_error(kNoClient);
    }
    const int session = m_session;
    // The local copy keeps the client alive across the co_await, since close() can empty m_client
    // meanwhile.
    auto client = m_client;
    qCInfo(lcAmqp).noquote() << QStringLiteral(" [*] AMQP запрошено подключение client[%1] session[%2]")
                                    .arg(client->identity())
                                    .arg(session);
    std::shared_ptr<AmqpChannel> channel;
    try {
        channel = co_await client->channel();
    } catch (const AmqpError &error) {
        handleError(error, session);
        throw;
    } catch (const std::exception &error) {
        // The callbacks get a runtime_error with the same text, while the rethrow below passes on
        // the original exception.
        handleError(std::runtime_error(error.what()), session);
        throw;
    }
    if (session == m_session) {
        onClientConnectedAndChannelCreated(channel, session);
        co_return;
    }
    qCInfo(lcAmqp).noquote() << QStringLiteral(" [*] AMQP channel устарел после connect session[%1]").arg(session);
    try {
        // A failed close is swallowed, because a connect that was overtaken must still return
        // normally.
        co_await channel->close();
    } catch (...) {
    }
}

void AmqpService::onClientConnectedAndChannelCreated(std::shared_ptr<AmqpChannel> channel, int session)
{
    if (session != m_session) {
        return;
    }
    m_channel = std::move(channel);
    qCInfo(lcAmqp).noquote() << QStringLiteral(" [*] AMQP client Connected channel[%1] session[%2]")
                                    .arg(m_channel->identity())
                                    .arg(session);
    // Runs before connect() completes, with m_channel already set, so the callback can use the
    // channel.
    if (onConnected) {
        onConnected();
    }
}

void AmqpService::handleError(const std::exception &error, int session)
{
    if (session != m_session) {
        qCInfo(lcAmqp).noquote() << QStringLiteral(" [*] Игнор устаревшей ошибки AMQP session[%1] %2")
                                        .arg(session)
                                        .arg(QString::fromUtf8(error.what()));
        return;
    }
    qCWarning(lcAmqp).noquote() << QStringLiteral(" [*] Исключение AMQP %1 session[%2]")
                                       .arg(QString::fromUtf8(error.what()))
                                       .arg(session);
    if (onError) {
        onError(error);
    }
    // The reference keeps the dynamic type, so the cast finds an AmqpError passed as
    // std::exception. Other exceptions reach onError only.
    const auto *amqpError = dynamic_cast<const AmqpError *>(&error);
    if (onDisconnected && amqpError && amqpError->isClientOwnKind()) {
        onDisconnected();
    }
}

QCoro::Task<> AmqpService::close()
{
    const int session = m_session;
    // Raised before the first suspension: closing session 4 makes 5 current at once, so a connect
    // that finishes during the close sees itself as outdated.
    m_session = session + 1;
    // The member is emptied before the wait, so channel() returns null while the close runs. A
    // failure here is only logged, and the client below is still closed.
    if (auto channel = std::exchange(m_channel, nullptr)) {
        try {
            co_await channel->close();
        } catch (const std::exception &error) {
            qCWarning(lcAmqp).noquote() << QStringLiteral(" [*] Не удалось закрыть AMQP channel ") << error.what();
        }
    }
    if (auto client = std::exchange(m_client, nullptr)) {
        try {
            co_await client->close();
        } catch (const std::exception &error) {
            qCWarning(lcAmqp).noquote() << QStringLiteral(" [*] Не удалось закрыть AMQP client ") << error.what();
        }
    }
    qCInfo(lcAmqp).noquote() << QStringLiteral(" [*] AMQP закрыт session[%1]").arg(session);
}
