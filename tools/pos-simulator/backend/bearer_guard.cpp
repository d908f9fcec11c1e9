/*
 * Turns the issuer's verdict on a request's bearer token into either nothing, so that the calling
 * route goes on, or a 401 that carries the same reason text as the log line.
 */
#include "backend/bearer_guard.h"

#include "support/logger/logger_extension.h"

std::optional<SimulatorReply> refuseWithoutToken(const TokenIssuer &issuer, const SimulatorRequest &request)
{
    const TokenIssuer::Verdict verdict = issuer.check(request.bearerToken());
    if (verdict == TokenIssuer::Verdict::valid) {
        return std::nullopt;
    }
    logI(QStringLiteral("401 для %1 %2: %3")
             .arg(QString::fromLatin1(request.method), request.path, TokenIssuer::verdictText(verdict)));
    return SimulatorReply::unauthorized(TokenIssuer::verdictText(verdict));
}
