/*
 * Answers GET requests for a payload by its code, checking the method and path, then the bearer
 * token, then the code. Because of that order, an unknown code without a valid token gets 401 and
 * not 404.
 */
#include "fake_payload_service.h"

QByteArray FakePayloadService::samplePayload(int secondsLeft)
{
    // The seconds go in as a bare JSON number, without quotes.
    return QStringLiteral(R"({"seconds_left":%1,"payload":{"connection":{"terminal_id":"pos-1","component_name":"plugin"},)"
                          R"("terminal_info":{"terminal":{"id":"t-1","name":"Касса 1"},"terminal_group":{"id":"g-1","name":"Зал"},)"
                          R"("restaurant":{"name":"Ресторан","company_name":"ООО Ромашка","address":"ул. Ленина, 1"}}}})")
        .arg(secondsLeft)
        .toUtf8();
}

FakeReply FakePayloadService::answer(const RecordedRequest &request)
{
    const QString prefix = QStringLiteral("/api/v1/payload/");
    if (request.method != "GET" || !request.path.startsWith(prefix)) {
        return FakeReply::json(404, R"({"detail":"Not Found"})");
    }
    const QString accepted = m_acceptedToken ? m_acceptedToken() : QString();
    // The empty check matters: with no token issued, a request without a bearer token would
    // otherwise compare equal and be let in.
    if (accepted.isEmpty() || bearerTokenOf(request) != accepted) {
        return FakeReply::unauthorized(R"({"detail":"Not authenticated"})");
    }
    // The path is kept encoded as received, so the code is decoded before the lookup: "a%20b"
    // finds "a b".
    const QString code = QUrl::fromPercentEncoding(request.path.mid(prefix.size()).toUtf8());
    const auto it = m_payloads.constFind(code);
    if (it == m_payloads.constEnd()) {
        return FakeReply::json(404, R"({"detail":"Payload not found","code":"payload_not_found"})");
    }
    return FakeReply::json(200, *it);
}
