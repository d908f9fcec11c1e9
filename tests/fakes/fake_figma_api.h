#pragma once

#include "fake_http_server.h"

#include <QImage>

// The Figma REST API's images endpoint and the host of the images it points at, on loopback.
// "/v1/images/<file key>?ids=<node id>&format=png" answers {"images": {"<node id>": "<base>/png/
// <n>"}} when the "X-Figma-Token" header is `token`, else 403. The file key "no-image" answers
// an empty "images" object and "broken" answers 500. "/png/<n>" serves a 430 × 932 PNG picture
// tinted by the node id; a node id starting with "gone" is served as 404 with the body "gone".
class FakeFigmaApi : public FakeHttpServer {
    Q_OBJECT

public:
    explicit FakeFigmaApi(QByteArray token) : m_token(std::move(token)) {}

    // The picture served for `nodeId` (with colons).
    static QImage frame(const QString &nodeId);

    // Requests of the images endpoint, and of pictures.
    QList<RecordedRequest> imageRequests() const { return requestsTo(QStringLiteral("/v1/images/")); }
    QList<RecordedRequest> pictureRequests() const { return requestsTo(QStringLiteral("/png/")); }

protected:
    FakeReply answer(const RecordedRequest &request) override;

private:
    QByteArray m_token;
    QStringList m_nodes;
};
