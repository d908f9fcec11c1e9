/*
 * Hands out random bearer tokens and later judges them against a table of expiry times. issue()
 * first prunes old entries, then records only the access token with its end time, so check() can
 * tell a token that has run out from one that is not in the table.
 */
#include "backend/token_issuer.h"

#include <QUuid>

namespace {

QString randomToken(const char *prefix)
{
    return QString::fromLatin1(prefix) + QUuid::createUuid().toString(QUuid::Id128)
        + QUuid::createUuid().toString(QUuid::Id128);
}

} // namespace

TokenIssuer::TokenIssuer(std::chrono::seconds lifetime) : m_lifetime(lifetime) {}

AuthData TokenIssuer::issue()
{
    forgetExpired();
    AuthData data;
    data.accessToken = randomToken("sim-access-");
    data.expiresIn = m_lifetime.count();
    // Renewal is always a new password grant; the refresh token is issued but never accepted.
    data.refreshExpiresIn = m_lifetime.count() * 6;
    data.refreshToken = randomToken("sim-refresh-");
    data.tokenType = QStringLiteral("Bearer");
    data.notBeforePolicy = 0;
    data.sessionState = QUuid::createUuid().toString(QUuid::WithoutBraces);
    data.scope = QStringLiteral("profile email");
    m_expiry.insert(data.accessToken, Clock::current().nowPoint() + m_lifetime);
    ++m_issued;
    return data;
}

TokenIssuer::Verdict TokenIssuer::check(const QString &accessToken) const
{
    if (accessToken.isEmpty()) {
        return Verdict::missing;
    }
    const auto it = m_expiry.constFind(accessToken);
    if (it == m_expiry.constEnd()) {
        return Verdict::unknown;
    }
    // The end point itself is already out: with a life time of 300 s, a token issued at 0 is valid
    // at 299 and expired at 300.
    return Clock::current().nowPoint() < *it ? Verdict::valid : Verdict::expired;
}

QString TokenIssuer::verdictText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::valid:
        return QStringLiteral("valid");
    case Verdict::missing:
        return QStringLiteral("Not authenticated");
    case Verdict::unknown:
        return QStringLiteral("Invalid token");
    case Verdict::expired:
        return QStringLiteral("Token expired");
    }
    return {};
}

void TokenIssuer::forgetExpired()
{
    const auto now = Clock::current().nowPoint();
    // Expired tokens are kept for a while so that their requests are told "expired".
    for (auto it = m_expiry.begin(); it != m_expiry.end();) {
        // Ten more life times are added to the expiry: with 300 s, a token issued at 0 expires at
        // 300 and is dropped by the first issue() after 3300.
        if (*it + m_lifetime * 10 < now) {
            it = m_expiry.erase(it);
        } else {
            ++it;
        }
    }
}
