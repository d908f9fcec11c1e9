/*
 * Answers a connection code with the launch payload of the restaurant it was built with. A request
 * passes the path, the method and the token check before the code is looked up, so an unknown code
 * is only revealed to a caller with a current token.
 */
#include "backend/payload_service.h"

#include "core/models/payload/root_payload.h"
#include "backend/bearer_guard.h"
#include "support/logger/logger_extension.h"

#include <QRegularExpression>

PayloadService::PayloadService(std::shared_ptr<TokenIssuer> issuer, Restaurant restaurant)
    : m_issuer(std::move(issuer)), m_restaurant(std::move(restaurant))
{
}

std::optional<SimulatorReply> PayloadService::handle(const SimulatorRequest &request)
{
    // The star lets an empty code match too, so "/api/v1/payload/" is answered here and looked up
    // like other codes instead of falling through to another route.
    static const QRegularExpression path(QStringLiteral("^/api/v1/payload/([^/]*)$"));
    const auto match = path.match(request.path);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    if (request.method != "GET") {
        return SimulatorReply::detail(405, QStringLiteral("Method Not Allowed"));
    }
    if (auto refusal = refuseWithoutToken(*m_issuer, request)) {
        return refusal;
    }
    const QString code = match.captured(1);
    const auto it = m_restaurant.payloadCodes.constFind(code);
    if (it == m_restaurant.payloadCodes.constEnd()) {
        logI(QStringLiteral("Код подключения [%1] неизвестен").arg(code));
        return SimulatorReply::detail(404, QStringLiteral("Not Found"));
    }
    RootPayload payload;
    // The number stored with the code goes out as it is on each call; nothing counts it down or
    // uses the code up.
    payload.secondsLeft = *it;
    payload.payload = m_restaurant.launchPayload;
    logI(QStringLiteral("Код подключения [%1]: выдан payload терминала [%2]")
             .arg(code, m_restaurant.launchPayload.terminalInfo.terminal.name));
    return SimulatorReply::json(200, payload.toJson());
}
