/*
 * Forwards bytes both ways between each accepted loopback connection and the target port, and
 * records when it was accepted. The sockets live in a Worker on the relay's own thread, so they
 * are served even while the test's thread is blocked. The port and the list of times belong to the
 * relay object and are written by the worker.
 */
#include "counting_relay.h"

#include <QDateTime>
#include <QMetaObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

class CountingRelay::Worker : public QObject {
public:
    Worker(CountingRelay &relay, quint16 targetPort) : m_relay(relay), m_targetPort(targetPort) {}

    quint16 listen()
    {
        m_server = new QTcpServer(this);
        QObject::connect(m_server, &QTcpServer::newConnection, this, [this] { onNewConnection(); });
        return m_server->listen(QHostAddress::LocalHost, 0) ? m_server->serverPort() : 0;
    }

private:
    void onNewConnection()
    {
        while (QTcpSocket *client = m_server->nextPendingConnection()) {
            {
                // acceptedAt() copies this list from other threads, so both sides take the mutex.
                // The time is noted before the target is tried, so a failed upstream connection
                // still counts.
                QMutexLocker lock(&m_relay.m_mutex);
                m_relay.m_acceptedAt.append(QDateTime::currentMSecsSinceEpoch());
            }
            auto *upstream = new QTcpSocket(this);
            client->setParent(this);
            QPointer<QTcpSocket> a(client);
            QPointer<QTcpSocket> b(upstream);
            // Either side ending ends both; each socket goes once both are done.
            const auto end = [a, b] {
                for (const QPointer<QTcpSocket> &socket : {a, b}) {
                    if (socket) {
                        // The signals are cut first: abort() can emit disconnected, which would
                        // run this same handler again in the middle of the clean-up.
                        socket->disconnect();
                        socket->abort();
                        socket->deleteLater();
                    }
                }
            };
            const auto pump = [](QTcpSocket *from, QTcpSocket *to) {
                // Bytes that arrive before the upstream is connected stay in the client's buffer;
                // the connected signal below calls pump once more and sends them on.
                if (from && to && to->state() == QAbstractSocket::ConnectedState) {
                    to->write(from->readAll());
                }
            };
            QObject::connect(client, &QTcpSocket::readyRead, this, [a, b, pump] { pump(a, b); });
            QObject::connect(upstream, &QTcpSocket::readyRead, this, [a, b, pump] { pump(b, a); });
            QObject::connect(upstream, &QTcpSocket::connected, this, [a, b, pump] { pump(a, b); });
            QObject::connect(client, &QTcpSocket::disconnected, this, end);
            QObject::connect(upstream, &QTcpSocket::disconnected, this, end);
            QObject::connect(upstream, &QTcpSocket::errorOccurred, this, end);
            QObject::connect(client, &QTcpSocket::errorOccurred, this, end);
            upstream->connectToHost(QHostAddress::LocalHost, m_targetPort);
        }
    }

    CountingRelay &m_relay;
    quint16 m_targetPort;
    QTcpServer *m_server = nullptr;
};

CountingRelay::CountingRelay(quint16 targetPort)
{
    m_worker = new Worker(*this, targetPort);
    m_worker->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
    // Blocks until the worker has listened, so m_port is final when the constructor returns and
    // port() needs no lock.
    QMetaObject::invokeMethod(m_worker, [this] { m_port = m_worker->listen(); }, Qt::BlockingQueuedConnection);
}

CountingRelay::~CountingRelay()
{
    // The thread must have ended before the members go, because the worker holds a reference to
    // this object and uses its mutex and list.
    m_thread.quit();
    m_thread.wait();
}

QList<qint64> CountingRelay::acceptedAt() const
{
    QMutexLocker lock(&m_mutex);
    return m_acceptedAt;
}
