#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The private RabbitMQ node that the broker fixture starts for the link tests: its address,
// and a plain client for what the tests do on the other side (queues, publishing, closing
// connections).
class TestBroker {
public:
    // The node's port, or 0 when no node runs (a test that needs one then fails).
    static int port();
    // The node's TLS listener, with a certificate for localhost and 127.0.0.1.
    static int tlsPort();
    // A file of the TLS set-up: "ca.crt" signed the node's certificate, "other-ca.crt" did not.
    static QString tlsFile(const QString &name);
    static QString host() { return QStringLiteral("127.0.0.1"); }
    static QString user() { return QStringLiteral("guest"); }
    static QString password() { return QStringLiteral("guest"); }
    static QString vhost() { return QStringLiteral("/"); }

    // Declares a durable, auto-delete queue (as the terminal backend does for a screen).
    static void declareQueue(const QString &queue);
    static void deleteQueue(const QString &queue);
    static void publish(const QString &queue, const QByteArray &body);

    // rabbitmqctl against the node; returns its output.
    static QString ctl(const QStringList &arguments);
    static void closeAllConnections();
    // The "connection_name" client properties of the open connections.
    static QStringList connectionNames();
    static void stopApp();
    static void startApp();
};
