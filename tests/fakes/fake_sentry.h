#pragma once

#include "fake_http_server.h"

#include "support/json/json.h"

// One envelope as the ingestion endpoint read it.
struct SentryEnvelope {
    Json header;
    Json itemHeader;
    // The item's payload: the event.
    Json event;
    // The payload's size as it came, against the item header's "length".
    qsizetype payloadSize = 0;
    RecordedRequest request;
};

// Sentry's ingestion endpoint for one project: POST /api/<project>/envelope/ with an envelope
// of one event, authorised by "X-Sentry-Auth" with the project's public key. Answers 200 with
// the event id; a wrong key gets 401, another path 404. Replies can be queued as for any fake
// (pushReply) to make it fail.
class FakeSentry : public FakeHttpServer {
    Q_OBJECT

public:
    static inline const QString kProject = QStringLiteral("42");
    static inline const QString kPublicKey = QStringLiteral("f00dfacecafe4e11a0c1b2d3e4f5a6b7");

    FakeSentry() = default;

    // "http://<public key>@127.0.0.1:<port>/42"
    QString dsn() const;

    // Envelopes taken (answered 200), in order.
    const QList<SentryEnvelope> &envelopes() const { return m_envelopes; }
    QList<Json> events() const;

    // Reads an envelope; throws JsonDecodeError when it is not one.
    static SentryEnvelope readEnvelope(const QByteArray &body);

protected:
    FakeReply answer(const RecordedRequest &request) override;

private:
    QList<SentryEnvelope> m_envelopes;
};
