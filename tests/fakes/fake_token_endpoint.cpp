/*
 * Issues numbered token pairs for one exact password grant. Its state is two counters, the last
 * number issued and the number up to which tokens have expired; when they are equal no token is
 * valid, which covers both the start and the time after expireTokens(). Refused grants do not move
 * the counters.
 */
#include "fake_token_endpoint.h"

FakeTokenEndpoint::FakeTokenEndpoint(QString acceptedPassword, QString realm)
    : m_acceptedPassword(std::move(acceptedPassword)), m_realm(std::move(realm))
{
}

QString FakeTokenEndpoint::currentToken() const
{
    // After two grants this is "access-2"; expireTokens() sets both counters to 2 and the result
    // is empty, until the next grant makes it "access-3".
    return m_issued == m_expiredUpTo ? QString() : QStringLiteral("access-%1").arg(m_issued);
}

QString FakeTokenEndpoint::tokenPath() const
{
    return QStringLiteral("/realms/%1/protocol/openid-connect/token").arg(m_realm);
}

QByteArray FakeTokenEndpoint::tokenBody(int n)
{
    return QStringLiteral(R"({"access_token":"access-%1","expires_in":300,"refresh_expires_in":1800,)"
                          R"("refresh_token":"refresh-%1","token_type":"Bearer","not-before-policy":0,)"
                          R"("session_state":"session-%1","scope":"profile email"})")
        .arg(n)
        .toUtf8();
}

FakeReply FakeTokenEndpoint::answer(const RecordedRequest &request)
{
    if (request.method != "POST" || request.path != tokenPath()) {
        return FakeReply::json(404, R"({"error":"Unable to find matching target resource method"})");
    }
    const auto fields = request.formFields();
    // The whole list is compared, so an extra or missing field fails the grant just as a wrong
    // password does.
    const QList<QPair<QString, QString>> expected = {
        {QStringLiteral("grant_type"), QStringLiteral("password")},
        {QStringLiteral("client_id"), QStringLiteral("services-cli")},
        {QStringLiteral("username"), QStringLiteral("guest-screen-app")},
        {QStringLiteral("password"), m_acceptedPassword},
    };
    // The content type is matched by its beginning, so a charset parameter after it is accepted.
    if (m_refusing || !request.header("Content-Type").startsWith("application/x-www-form-urlencoded") || fields != expected) {
        return FakeReply::json(401, R"({"error":"invalid_grant","error_description":"Invalid user credentials"})");
    }
    ++m_issued;
    return FakeReply::json(200, tokenBody(m_issued));
}
