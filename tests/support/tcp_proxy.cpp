/*
 * Relays bytes between each client accepted on a loopback port and an upstream socket of its own
 * to the target. Both directions go through pump, which leaves bytes unread in the source socket
 * while it cannot forward them. The upstream's connected signal and thaw run it again for what
 * waited.
 */
#include "tcp_proxy.h"

#include <QPointer>
#include <QTcpSocket>

TcpProxy::TcpProxy(QString targetHost, quint16 targetPort, QObject *parent)
    : QObject(parent), m_targetHost(std::move(targetHost)), m_targetPort(targetPort)
{
    // Port 0 lets the system pick a free port, which port() then reports.
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, &TcpProxy::onNewConnection);
}

void TcpProxy::onNewConnection()
{
    while (QTcpSocket *client = m_server.nextPendingConnection()) {
        ++m_accepted;
        // The server is the accepted socket's parent at first; thaw finds only children of the
        // proxy.
        client->setParent(this);
        auto *upstream = new QTcpSocket(this);
        upstream->connectToHost(m_targetHost, m_targetPort);
        QPointer<QTcpSocket> a(client);
        QPointer<QTcpSocket> b(upstream);
        connect(client, &QTcpSocket::readyRead, this, [this, a, b] { pump(a, b, false); });
        connect(upstream, &QTcpSocket::readyRead, this, [this, a, b] { pump(b, a, true); });
        // Bytes the client sent before the upstream connected are still in its buffer and may
        // bring no further readyRead.
        connect(upstream, &QTcpSocket::connected, this, [this, a, b] { pump(a, b, false); });
        // A frozen proxy passes on nothing, not even a side that closed.
        connect(client, &QTcpSocket::disconnected, upstream, [this, b] {
            if (b && !m_frozen) {
                b->disconnectFromHost();
            }
        });
        connect(upstream, &QTcpSocket::disconnected, client, [this, a] {
            if (a && !m_frozen) {
                a->disconnectFromHost();
            }
        });
    }
}

void TcpProxy::pump(QTcpSocket *from, QTcpSocket *to, bool towardsClient)
{
    if (m_frozen || !from || !to || to->state() != QAbstractSocket::ConnectedState) {
        return;
    }
    const QByteArray data = from->readAll();
    if (data.isEmpty()) {
        return;
    }
    to->write(data);
    if (towardsClient) {
        m_sinceServerSent.start();
    }
}

void TcpProxy::thaw()
{
    m_frozen = false;
    // Qt does not repeat readyRead for bytes already announced, so it is emitted by hand.
    for (QTcpSocket *socket : findChildren<QTcpSocket *>()) {
        if (socket->bytesAvailable() > 0) {
            emit socket->readyRead();
        }
    }
}
