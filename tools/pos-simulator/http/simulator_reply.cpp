/*
 * Builds the common kinds of reply; detail() and unauthorized() are layered on json(), so errors
 * share one JSON form.
 */
#include "http/simulator_reply.h"

SimulatorReply SimulatorReply::json(int status, const Json &body)
{
    return SimulatorReply{status, "application/json", JsonText::dumpUtf8(body), {}};
}

SimulatorReply SimulatorReply::detail(int status, const QString &text)
{
    Json body = Json::object();
    body["detail"] = JsonWrite::string(text);
    return json(status, body);
}

SimulatorReply SimulatorReply::unauthorized(const QString &text)
{
    SimulatorReply reply = detail(401, text);
    // HTTP requires a 401 to name the authentication scheme the client should use.
    reply.headers.append(qMakePair(QByteArray("WWW-Authenticate"), QByteArray("Bearer")));
    return reply;
}

SimulatorReply SimulatorReply::png(const QByteArray &bytes)
{
    SimulatorReply reply{200, "image/png", bytes, {}};
    // Lets clients reuse the image for an hour (3600 s) without asking again.
    reply.headers.append(qMakePair(QByteArray("Cache-Control"), QByteArray("max-age=3600")));
    return reply;
}
