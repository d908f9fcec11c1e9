/*
 * Drives a local RabbitMQ node from a test in two ways. Queue and publish operations speak AMQP,
 * each over a Session that connects, does one thing and disconnects, and they throw
 * std::runtime_error on failure. Control operations run the broker script's ctl command and work
 * from the text it prints. The ports are read from files in the broker's directory at each call,
 * so nothing is cached between operations.
 */
#include "test_broker.h"

#include <amqp.h>
#include <amqp_tcp_socket.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <stdexcept>

namespace {

// One short-lived connection and channel for a test-side operation.
class Session {
public:
    // The destructor does not run when a constructor throws, so each failing step destroys the
    // connection itself first.
    Session()
    {
        m_connection = amqp_new_connection();
        amqp_socket_t *socket = amqp_tcp_socket_new(m_connection);
        if (amqp_socket_open(socket, "127.0.0.1", TestBroker::port()) != AMQP_STATUS_OK) {
            amqp_destroy_connection(m_connection);
            throw std::runtime_error("test broker: cannot connect");
        }
        // Sets no channel limit, frames of at most 131072 bytes and no heartbeat, which so short a
        // connection does not need.
        const auto login = amqp_login(m_connection, "/", 0, 131072, 0, AMQP_SASL_METHOD_PLAIN, "guest", "guest");
        if (login.reply_type != AMQP_RESPONSE_NORMAL) {
            amqp_destroy_connection(m_connection);
            throw std::runtime_error("test broker: login failed");
        }
        amqp_channel_open(m_connection, 1);
        if (amqp_get_rpc_reply(m_connection).reply_type != AMQP_RESPONSE_NORMAL) {
            amqp_destroy_connection(m_connection);
            throw std::runtime_error("test broker: channel.open failed");
        }
    }

    ~Session()
    {
        amqp_channel_close(m_connection, 1, AMQP_REPLY_SUCCESS);
        amqp_connection_close(m_connection, AMQP_REPLY_SUCCESS);
        amqp_destroy_connection(m_connection);
    }

    // The library keeps the reply of the latest synchronous call on the connection, so call this
    // right after the operation, before another replaces it. With "queue.declare" the message
    // reads "test broker: queue.declare failed".
    void check(const char *what)
    {
        if (amqp_get_rpc_reply(m_connection).reply_type != AMQP_RESPONSE_NORMAL) {
            throw std::runtime_error(std::string("test broker: ") + what + " failed");
        }
    }

    amqp_connection_state_t connection() const { return m_connection; }

private:
    amqp_connection_state_t m_connection;
};

// Points into `data` without copying, so the array must outlive the library call; this is why the
// callers keep the UTF-8 name in a local.
amqp_bytes_t bytes(const QByteArray &data)
{
    return amqp_bytes_t{size_t(data.size()), const_cast<char *>(data.constData())};
}

} // namespace

int TestBroker::port()
{
    QFile file(QStringLiteral(GUEST_SCREEN_BROKER_DIR "/port"));
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    // Trimming drops a line end after the number; text that is not a number gives 0, as a missing
    // file does.
    return QString::fromUtf8(file.readAll()).trimmed().toInt();
}

int TestBroker::tlsPort()
{
    QFile file(QStringLiteral(GUEST_SCREEN_BROKER_DIR "/tls_port"));
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    return QString::fromUtf8(file.readAll()).trimmed().toInt();
}

QString TestBroker::tlsFile(const QString &name)
{
    return QStringLiteral(GUEST_SCREEN_BROKER_DIR "/tls/") + name;
}

void TestBroker::declareQueue(const QString &queue)
{
    Session session;
    const QByteArray name = queue.toUtf8();
    // The flags are, in order, passive, durable, exclusive and auto-delete. The queue must not be
    // exclusive, or it would vanish with this session's connection.
    amqp_queue_declare(session.connection(), 1, bytes(name), 0, 1, 0, 1, amqp_empty_table);
    session.check("queue.declare");
}

void TestBroker::deleteQueue(const QString &queue)
{
    Session session;
    const QByteArray name = queue.toUtf8();
    // Both conditions (if unused, if empty) are off, so the queue goes even with consumers or
    // messages.
    amqp_queue_delete(session.connection(), 1, bytes(name), 0, 0);
    session.check("queue.delete");
}

void TestBroker::publish(const QString &queue, const QByteArray &body)
{
    Session session;
    const QByteArray name = queue.toUtf8();
    amqp_basic_properties_t properties;
    // The flags name the fields that are set; the library ignores the others, which stay
    // uninitialised.
    properties._flags = AMQP_BASIC_CONTENT_TYPE_FLAG;
    properties.content_type = amqp_cstring_bytes("application/json");
    // The empty exchange name is the default exchange, which routes by queue name. Publishing has
    // no reply, so the status covers only the sending: with the mandatory flag off, the broker
    // drops a message for an unknown queue without an error here.
    if (amqp_basic_publish(session.connection(), 1, amqp_empty_bytes, bytes(name), 0, 0, &properties, bytes(body)) != AMQP_STATUS_OK) {
        throw std::runtime_error("test broker: publish failed");
    }
}

QString TestBroker::ctl(const QStringList &arguments)
{
    QProcess process;
    // With the null device as input the command reads end of file instead of waiting for the
    // test's terminal.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral(GUEST_SCREEN_BROKER_SCRIPT),
                  QStringList{QStringLiteral("ctl"), QStringLiteral(GUEST_SCREEN_BROKER_DIR)} + arguments);
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

void TestBroker::closeAllConnections()
{
    ctl({QStringLiteral("close_all_connections"), QStringLiteral("test")});
}

QStringList TestBroker::connectionNames()
{
    const QString output = ctl({QStringLiteral("list_connections"), QStringLiteral("client_properties"),
                                QStringLiteral("--no-table-headers")});
    QStringList names;
    // The entry {"connection_name","screen"} yields screen; a connection without that property
    // adds nothing to the list.
    static const QRegularExpression pattern(QStringLiteral("\\{\"connection_name\",\"([^\"]*)\"\\}"));
    auto it = pattern.globalMatch(output);
    while (it.hasNext()) {
        names.append(it.next().captured(1));
    }
    return names;
}

void TestBroker::stopApp()
{
    // This stops RabbitMQ but leaves its Erlang node running, so that start_app can still reach
    // it.
    ctl({QStringLiteral("stop_app")});
}

void TestBroker::startApp()
{
    ctl({QStringLiteral("start_app")});
}
