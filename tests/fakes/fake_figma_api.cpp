/*
 * Answers in two steps: the images endpoint stores the requested node id and returns a picture
 * address holding its position in that list, and the picture address turns the position back into
 * the id. The picture's colour is derived from the id alone, so a test can call frame() and
 * compare it with what was downloaded.
 */
#include "fake_figma_api.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

QImage FakeFigmaApi::frame(const QString &nodeId)
{
    // The first three bytes of the hash become red, green and blue, which gives a node the same
    // colour in every run.
    const QByteArray hash = QCryptographicHash::hash(nodeId.toUtf8(), QCryptographicHash::Md5);
    QImage image(430, 932, QImage::Format_RGB32);
    image.fill(QColor(quint8(hash[0]), quint8(hash[1]), quint8(hash[2])));
    return image;
}

FakeReply FakeFigmaApi::answer(const RecordedRequest &request)
{
    const QString path = QUrl::fromPercentEncoding(request.path.toUtf8());
    if (path.startsWith(QStringLiteral("/v1/images/"))) {
        if (request.header("X-Figma-Token") != m_token) {
            return FakeReply::json(403, R"({"status":403,"err":"Invalid token"})");
        }
        const QString fileKey = path.mid(QStringLiteral("/v1/images/").size());
        if (fileKey == QStringLiteral("broken")) {
            return FakeReply::json(500, R"({"status":500,"err":"Internal"})");
        }
        QJsonObject images;
        // Full decoding turns "1%3A2" into "1:2", the form used as the key in the answer.
        const QString nodeId = QUrlQuery(request.query).queryItemValue(QStringLiteral("ids"), QUrl::FullyDecoded);
        if (fileKey != QStringLiteral("no-image")) {
            m_nodes.append(nodeId);
            // The position is taken after the append: the first id gets "/png/0", the second
            // "/png/1". Asking for an id again gives it a new position.
            images.insert(nodeId, baseUrl() + QStringLiteral("/png/") + QString::number(m_nodes.size() - 1));
        }
        return FakeReply::json(200, QJsonDocument(QJsonObject{{QStringLiteral("images"), images}}).toJson());
    }
    if (path.startsWith(QStringLiteral("/png/"))) {
        const QString nodeId = m_nodes.value(path.mid(5).toInt());
        if (nodeId.startsWith(QStringLiteral("gone"))) {
            return FakeReply{404, "gone", "text/plain", {}};
        }
        // Encoded in memory for each request; nothing is cached.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        frame(nodeId).save(&buffer, "PNG");
        return FakeReply{200, bytes, "image/png", {}};
    }
    return FakeReply{404, "not found", "text/plain", {}};
}
