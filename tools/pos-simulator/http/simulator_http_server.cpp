/*
 * Turns each Qt HTTP request into a plain SimulatorRequest, offers it to the registered routes and
 * writes the resulting SimulatorReply to the socket. handleRequest drives this path: convert,
 * dispatch, log, then send at once or hold the reply for its delay. dispatch touches no socket, so
 * it can also be called directly with a hand-made request. baseUrl reports the port that
 * listenOnLoopback stored, so listening has to come first.
 */
#include "http/simulator_http_server.h"

#include "support/logger/logger_extension.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QMetaEnum>

#include <algorithm>

namespace {

SimulatorRequest toSimulatorRequest(const QHttpServerRequest &request)
{
    SimulatorRequest result;
    const QMetaEnum methods = QMetaEnum::fromType<QHttpServerRequest::Method>();
    // The enum keys are in mixed case: Get becomes "GET", the form the routes compare with. A
    // value without a key gives an empty method.
    result.method = QByteArray(methods.valueToKey(int(request.method()))).toUpper();
    result.path = request.url().path(QUrl::FullyDecoded);
    result.query = QUrlQuery(request.url());
    result.headers = request.headers();
    result.body = request.body();
    return result;
}

void send(QHttpServerResponder &responder, const SimulatorReply &reply)
{
    responder.writeStatusLine(QHttpServerResponder::StatusCode(reply.status));
    if (!reply.contentType.isEmpty()) {
        responder.writeHeader("Content-Type", reply.contentType);
    }
    for (const auto &[name, value] : reply.headers) {
        responder.writeHeader(name, value);
    }
    // Tells the client where the body ends on a connection that stays open; an empty body sends 0.
    responder.writeHeader("Content-Length", QByteArray::number(reply.body.size()));
    responder.writeBody(reply.body);
}

} // namespace

SimulatorHttpServer::SimulatorHttpServer() = default;

SimulatorHttpServer::~SimulatorHttpServer() = default;

bool SimulatorHttpServer::listenOnLoopback(quint16 port)
{
    // listen returns the port it bound, so asking for 0 stores the free port that was picked; 0
    // coming back means failure.
    m_port = listen(QHostAddress::LocalHost, port);
    return m_port != 0;
}

QString SimulatorHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

SimulatorReply SimulatorHttpServer::dispatch(const SimulatorRequest &request)
{
    try {
        for (const auto &route : m_routes) {
            // An empty optional passes the request on, while a 404 reply from a route is an answer
            // and ends the search.
            if (auto reply = route->handle(request)) {
                return *reply;
            }
        }
        return SimulatorReply::detail(404, QStringLiteral("Not Found"));
    } catch (const std::exception &error) {
        logE(QStringLiteral("Ошибка обработки запроса %1 %2").arg(QString::fromLatin1(request.method), request.path),
             error);
        return SimulatorReply::detail(500, QStringLiteral("Internal simulator error"));
    }
}

bool SimulatorHttpServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const SimulatorRequest simulatorRequest = toSimulatorRequest(request);
    const SimulatorReply reply = dispatch(simulatorRequest);
    logI(QStringLiteral("%1 %2 -> %3")
             .arg(QString::fromLatin1(simulatorRequest.method), simulatorRequest.path)
             .arg(reply.status));
    if (reply.delay.count() > 0) {
        // Held back: computed now, sent later, if the client still waits.
        auto held = std::make_shared<Held>(Held{makeResponder(request, socket), QPointer<QTcpSocket>(socket), reply, nullptr});
        // The entry is made before its timer because the callback needs it. The QPointer turns
        // null once the socket is destroyed, and then nothing is written.
        held->timer = Clock::current().schedule(reply.delay, false, [this, held] {
            if (held->socket) {
                send(held->responder, held->reply);
            }
            std::erase(m_held, held);
        });
        m_held.push_back(held);
        return true;
    }
    QHttpServerResponder responder = makeResponder(request, socket);
    send(responder, reply);
    return true;
}

void SimulatorHttpServer::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    QHttpServerResponder responder = makeResponder(request, socket);
    send(responder, SimulatorReply::detail(404, QStringLiteral("Not Found")));
}
