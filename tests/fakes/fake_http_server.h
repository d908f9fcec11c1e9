#pragma once

#include <QAbstractHttpServer>
#include <QHttpServerResponder>
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QTcpSocket>
#include <QUrlQuery>

#include <deque>
#include <functional>
#include <vector>

// One request as the fake received it.
struct RecordedRequest {
    QByteArray method;
    // The path as it came on the wire (percent-encoding kept).
    QString path;
    // The query text as it came, "" without one.
    QString query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    // The header's value; empty when absent. Names compare case-insensitively.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    // The body's URL-encoded form fields, in order.
    QList<QPair<QString, QString>> formFields() const;
};

// An answer of a fake.
struct FakeReply {
    int status = 200;
    QByteArray body;
    QByteArray contentType = "application/json";
    QList<QPair<QByteArray, QByteArray>> headers;

    static FakeReply json(int status, const QByteArray &body) { return FakeReply{status, body, "application/json", {}}; }
    // 401 as an OAuth-protected resource answers it.
    static FakeReply unauthorized(const QByteArray &body)
    {
        return FakeReply{401, body, "application/json", {{"WWW-Authenticate", "Bearer"}}};
    }
};

// A backend fake on 127.0.0.1 at a port chosen at run time. Records every request and answers
// through `answer`, unless replies were queued with `pushReply` (used first, in order). While
// `setHolding(true)` answers wait until `release()`, so a test can line requests up.
class FakeHttpServer : public QAbstractHttpServer {
    Q_OBJECT

public:
    FakeHttpServer();
    ~FakeHttpServer() override;

    QString baseUrl() const { return m_baseUrl; }
    quint16 port() const { return m_port; }

    const QList<RecordedRequest> &requests() const { return m_requests; }
    // Requests whose path contains `part`.
    QList<RecordedRequest> requestsTo(const QString &part) const;
    void clearRequests() { m_requests.clear(); }

    void pushReply(FakeReply reply) { m_queued.push_back(std::move(reply)); }

    void setHolding(bool holding) { m_holding = holding; }
    int heldCount() const { return int(m_held.size()); }
    // Sends the held answers, in arrival order.
    void release();
    // Sends only the answer held last (a later request overtaking an earlier one).
    void releaseNewest();

signals:
    void requestReceived(const RecordedRequest &request);

protected:
    virtual FakeReply answer(const RecordedRequest &request) = 0;

    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    struct Held {
        QHttpServerResponder responder;
        QPointer<QTcpSocket> socket;
        FakeReply reply;
    };
    static void send(QHttpServerResponder &responder, const FakeReply &reply);

    QString m_baseUrl;
    quint16 m_port = 0;
    QList<RecordedRequest> m_requests;
    std::deque<FakeReply> m_queued;
    bool m_holding = false;
    std::vector<Held> m_held;
};

// "Authorization: Bearer <token>" of a request, "" without one.
QString bearerTokenOf(const RecordedRequest &request);
