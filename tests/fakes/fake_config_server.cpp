/*
 * Serves one fixed, settable answer over TLS and keeps a record of each request it handles. The
 * constructor loads the certificate and key, makes the certificate trusted in the default TLS
 * configuration and then starts listening. After that, handleRequest() stores the request first
 * and answers second, so a request left hanging is recorded too.
 */
#include "fake_config_server.h"

#include "test_support.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>

namespace {

void trustLoopbackCertificate(const QSslCertificate &certificate)
{
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // The default configuration is shared by the process, so the check keeps a second server from
    // adding the same certificate again. Connections set up before this change do not pick it up.
    if (!configuration.caCertificates().contains(certificate)) {
        configuration.addCaCertificate(certificate);
        QSslConfiguration::setDefaultConfiguration(configuration);
    }
}

} // namespace

FakeConfigServer::FakeConfigServer()
{
    const QSslCertificate certificate(readTestData(QStringLiteral("tls/loopback.crt")), QSsl::Pem);
    const QSslKey key(readTestData(QStringLiteral("tls/loopback.key")), QSsl::Rsa, QSsl::Pem);
    trustLoopbackCertificate(certificate);
    // TLS must be set up before listen(), which otherwise opens a plain HTTP port.
    sslSetup(certificate, key);
    m_port = listen(QHostAddress::LocalHost, 0);
}

QString FakeConfigServer::baseUrl() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(m_port);
}

void FakeConfigServer::reply(int status, QByteArray body, QByteArray contentType)
{
    m_status = status;
    m_body = std::move(body);
    m_contentType = std::move(contentType);
}

bool FakeConfigServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    Request recorded;
    recorded.method = request.method() == QHttpServerRequest::Method::Get ? "GET" : "OTHER";
    recorded.url = request.url();
    for (const auto &[name, value] : request.headers()) {
        if (name.compare("Authorization", Qt::CaseInsensitive) == 0) {
            recorded.authorization = value;
        }
    }
    m_requests.append(recorded);
    // Status 0 is the mark left by hang(). Returning true claims the request as handled without
    // writing anything, so the client keeps waiting; a later reply() affects new requests only.
    if (m_status == 0) {
        return true;
    }
    makeResponder(request, socket)
        .write(m_body, m_contentType, QHttpServerResponder::StatusCode(m_status));
    return true;
}

void FakeConfigServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}
