#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

// The configuration server of the debug screen, faked on 127.0.0.1 over HTTPS (the client turns
// every "http://" into "https://"). Its certificate (tests/data/tls) is made a trusted authority
// for the process. Every request gets the status and body set by the test; requests are recorded.
class FakeConfigServer : public QAbstractHttpServer {
public:
    struct Request {
        QByteArray method;
        QUrl url;
        QByteArray authorization;
    };

    FakeConfigServer();

    // "https://127.0.0.1:<port>".
    QString baseUrl() const;
    quint16 port() const { return m_port; }

    void reply(int status, QByteArray body, QByteArray contentType = "application/json");
    // Requests are taken and never answered.
    void hang() { m_status = 0; }
    const QList<Request> &requests() const { return m_requests; }

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    quint16 m_port = 0;
    int m_status = 200;
    QByteArray m_body = "{}";
    QByteArray m_contentType = "application/json";
    QList<Request> m_requests;
};
