/*
 * Takes envelope posts over HTTP and keeps those it can parse, so that a test can read back what a
 * client sent. A request has to pass the path, then the key, then the body check, and a refused
 * one leaves no trace in the stored list. dsn() is built from the same project and key constants
 * that answer() compares with, so a client configured with it is let in.
 */
#include "fake_sentry.h"

QString FakeSentry::dsn() const
{
    return QStringLiteral("http://%1@127.0.0.1:%2/%3").arg(kPublicKey).arg(port()).arg(kProject);
}

QList<Json> FakeSentry::events() const
{
    QList<Json> events;
    for (const auto &envelope : m_envelopes) {
        events.append(envelope.event);
    }
    return events;
}

SentryEnvelope FakeSentry::readEnvelope(const QByteArray &body)
{
    // Only the first two newlines separate parts: "a\nb\nc\n" gives header a, item header b and
    // payload c. Later newlines belong to the payload.
    const qsizetype first = body.indexOf('\n');
    const qsizetype second = first < 0 ? -1 : body.indexOf('\n', first + 1);
    if (first < 0 || second < 0) {
        throw JsonDecodeError({}, "an envelope has a header, an item header and a payload");
    }
    SentryEnvelope envelope;
    envelope.header = JsonText::parse(body.left(first));
    envelope.itemHeader = JsonText::parse(body.mid(first + 1, second - first - 1));
    QByteArray payload = body.mid(second + 1);
    // One closing newline is not part of the payload, so it goes before the size is taken.
    if (payload.endsWith('\n')) {
        payload.chop(1);
    }
    envelope.payloadSize = payload.size();
    envelope.event = JsonText::parse(payload);
    return envelope;
}

FakeReply FakeSentry::answer(const RecordedRequest &request)
{
    if (request.method != "POST" || request.path != QStringLiteral("/api/%1/envelope/").arg(kProject)) {
        return FakeReply::json(404, R"({"detail":"not found"})");
    }
    if (!request.header("X-Sentry-Auth").contains("sentry_key=" + kPublicKey.toUtf8())) {
        return FakeReply::json(401, R"({"detail":"invalid api key"})");
    }
    SentryEnvelope envelope;
    try {
        envelope = readEnvelope(request.body);
    } catch (const std::exception &) {
        return FakeReply::json(400, QByteArray(R"({"detail":"invalid envelope"})"));
    }
    envelope.request = request;
    m_envelopes.append(envelope);
    // A header without "event_id" is still answered 200, with an empty id.
    const Json answer{{"id", envelope.header.value("event_id", std::string())}};
    return FakeReply::json(200, JsonText::dumpUtf8(answer));
}
