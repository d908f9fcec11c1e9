#pragma once

#include <QHostAddress>
#include <QElapsedTimer>
#include <QObject>
#include <QTcpServer>

class QTcpSocket;

// A loopback TCP proxy in front of a server, run by the test's event loop. `freeze` stops it
// forwarding in both directions without closing anything, as a broker whose process stopped
// or a connection that went half-open look to the client; `thaw` forwards what waited.
class TcpProxy : public QObject {
public:
    TcpProxy(QString targetHost, quint16 targetPort, QObject *parent = nullptr);

    quint16 port() const { return m_server.serverPort(); }
    void freeze() { m_frozen = true; }
    void thaw();
    // Connections taken so far.
    int accepted() const { return m_accepted; }
    // Milliseconds since the server's side last sent the client anything (-1 before).
    qint64 msSinceServerSent() const { return m_sinceServerSent.isValid() ? m_sinceServerSent.elapsed() : -1; }

private:
    void onNewConnection();
    void pump(QTcpSocket *from, QTcpSocket *to, bool towardsClient);

    QString m_targetHost;
    quint16 m_targetPort;
    QTcpServer m_server;
    bool m_frozen = false;
    int m_accepted = 0;
    QElapsedTimer m_sinceServerSent;
};
