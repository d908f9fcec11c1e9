#pragma once

#include "core/models/auth_data/auth_data.h"
#include "support/time/clock.h"

#include <QHash>
#include <QString>

#include <chrono>

// Issues the access tokens of the token endpoint and checks them for the backend. A token is
// a random text valid for the configured life time on the program's clock; after that the
// backend answers 401 and the screen must get a new one.
class TokenIssuer {
public:
    enum class Verdict { valid, missing, unknown, expired };

    explicit TokenIssuer(std::chrono::seconds lifetime);

    // A new token pair; the access token is valid from now for the life time.
    AuthData issue();
    Verdict check(const QString &accessToken) const;
    static QString verdictText(Verdict verdict);

    int issuedCount() const { return m_issued; }
    std::chrono::seconds lifetime() const { return m_lifetime; }

private:
    void forgetExpired();

    std::chrono::seconds m_lifetime;
    QHash<QString, Clock::TimePoint> m_expiry;
    int m_issued = 0;
};
