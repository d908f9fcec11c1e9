/*
 * Turns each incoming request into a RecordedRequest, picks a reply and either sends it or parks
 * it. A queued reply goes first, otherwise the subclass decides in answer(). Parked replies wait
 * in m_held together with their responder and socket until release() or releaseNewest() sends
 * them. The helpers at the top read headers, form fields and bearer tokens from the recorded data.
 */
#include "fake_http_server.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

QList<QPair<QString, QString>> RecordedRequest::formFields() const
{
    QList<QPair<QString, QString>> fields;
    for (const QByteArray &pair : body.split('&')) {
        const qsizetype equals = pair.indexOf('=');
        // A piece without "=" is no field. An empty body splits into one empty piece, so it ends
        // here and yields an empty list.
        if (equals < 0) {
            continue;
        }
        QByteArray name = pair.left(equals);
        QByteArray value = pair.mid(equals + 1);
        // Plus signs become spaces before percent-decoding, so that an encoded plus survives:
        // "a+b%2Bc" reads as "a b+c".
        name.replace('+', ' ');
        value.replace('+', ' ');
        fields.append({QUrl::fromPercentEncoding(name), QUrl::fromPercentEncoding(value)});
    }
    return fields;
}

QString bearerTokenOf(const RecordedRequest &request)
{
    const QByteArray value = request.header("Authorization");
    // The scheme must match exactly, with its single space; the token starts after those 7
    // characters.
    if (!value.startsWith("Bearer ")) {
        return {};
    }
    return QString::fromUtf8(value.mid(7));
}

FakeHttpServer::FakeHttpServer()
{
    m_port = listen(QHostAddress::LocalHost, 0);
    m_baseUrl = QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

FakeHttpServer::~FakeHttpServer() = default;

QList<RecordedRequest> FakeHttpServer::requestsTo(const QString &part) const
{
    QList<RecordedRequest> result;
    for (const auto &request : m_requests) {
        if (request.path.contains(part)) {
            result.append(request);
        }
    }
    return result;
}

void FakeHttpServer::releaseNewest()
{
    if (m_held.empty()) {
        return;
    }
    Held entry = std::move(m_held.back());
    m_held.pop_back();
    // The pointer turns null when the socket is destroyed, as after a client gave up. Such an
    // entry is dropped without an answer.
    if (entry.socket) {
        send(entry.responder, entry.reply);
    }
}

void FakeHttpServer::release()
{
    // The list is taken over before anything is sent, so heldCount() is already 0 while the
    // answers go out. Holding itself stays as it was: with it still on, later requests are parked
    // again.
    std::vector<Held> held = std::move(m_held);
    m_held.clear();
    for (Held &entry : held) {
        if (entry.socket) {
            send(entry.responder, entry.reply);
        }
    }
}

bool FakeHttpServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    RecordedRequest recorded;
    const QMetaEnum methods = QMetaEnum::fromType<QHttpServerRequest::Method>();
    // The enum key is "Get" or "Post", so upper case gives the usual "GET" or "POST".
    recorded.method = QByteArray(methods.valueToKey(int(request.method()))).toUpper();
    recorded.path = request.url().path(QUrl::FullyEncoded);
    recorded.query = request.url().query(QUrl::FullyEncoded);
    recorded.headers = request.headers();
    recorded.body = request.body();
    m_requests.append(recorded);
    // Emitted before the reply is chosen, so a directly connected slot can still queue a reply or
    // switch holding for this very request.
    emit requestReceived(recorded);

    FakeReply reply;
    // A queued reply bypasses answer() altogether, so a subclass that keeps state there does not
    // notice the request.
    if (!m_queued.empty()) {
        reply = std::move(m_queued.front());
        m_queued.pop_front();
    } else {
        reply = answer(recorded);
    }
    QHttpServerResponder responder = makeResponder(request, socket);
    // The reply is already fixed at this point. Changing the fake while the request is held does
    // not change what release() sends.
    if (m_holding) {
        m_held.push_back(Held{std::move(responder), QPointer<QTcpSocket>(socket), std::move(reply)});
    } else {
        send(responder, reply);
    }
    return true;
}

void FakeHttpServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    send(responder, FakeReply::json(404, R"({"detail":"Not Found"})"));
}

void FakeHttpServer::send(QHttpServerResponder &responder, const FakeReply &reply)
{
    responder.writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
    // An empty body, as with a 204, goes out without a content type but still with a length of 0.
    if (!reply.body.isEmpty()) {
        responder.writeHeader("Content-Type", reply.contentType);
    }
    for (const auto &[name, value] : reply.headers) {
        responder.writeHeader(name, value);
    }
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    responder.writeBody(reply.body);
}
