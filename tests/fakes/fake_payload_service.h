#pragma once

#include "fake_http_server.h"

#include <QHash>

#include <functional>

// The payload service: GET /api/v1/payload/<code> answers the payload stored for that code, 404
// for an unknown one. Requests without the accepted bearer token get 401.
class FakePayloadService : public FakeHttpServer {
    Q_OBJECT

public:
    void setAcceptedToken(std::function<QString()> token) { m_acceptedToken = std::move(token); }
    // `code` as it appears in the decoded path.
    void addPayload(const QString &code, const QByteArray &rootPayloadJson) { m_payloads.insert(code, rootPayloadJson); }

    static QByteArray samplePayload(int secondsLeft = 120);

protected:
    FakeReply answer(const RecordedRequest &request) override;

private:
    std::function<QString()> m_acceptedToken;
    QHash<QString, QByteArray> m_payloads;
};
