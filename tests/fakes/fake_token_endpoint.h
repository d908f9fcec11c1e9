#pragma once

#include "fake_http_server.h"

// The OpenID Connect token endpoint: POST /realms/<realm>/protocol/openid-connect/token with a
// password grant. A grant for client "services-cli", user "guest-screen-app" and the accepted
// password gets a new token pair ("access-1"/"refresh-1", then "access-2"/...); anything else
// gets 401 "invalid_grant".
class FakeTokenEndpoint : public FakeHttpServer {
    Q_OBJECT

public:
    explicit FakeTokenEndpoint(QString acceptedPassword, QString realm = QStringLiteral("master"));

    // Number of tokens issued so far, and the last access token ("" before the first and after
    // `expireTokens` until the next one is issued).
    int issued() const { return m_issued; }
    QString currentToken() const;
    // Every token issued so far stops being accepted, as when it expires.
    void expireTokens() { m_expiredUpTo = m_issued; }
    QString tokenPath() const;
    // While set, every grant is refused with 401 "invalid_grant" (the identity server is down
    // for the screen's account).
    void setRefusing(bool refusing) { m_refusing = refusing; }

    // The token response body for number `n`.
    static QByteArray tokenBody(int n);

protected:
    FakeReply answer(const RecordedRequest &request) override;

private:
    QString m_acceptedPassword;
    QString m_realm;
    int m_issued = 0;
    int m_expiredUpTo = 0;
    bool m_refusing = false;
};
