#pragma once

#include "fake_http_server.h"

#include <QColor>
#include <QImage>

// Dish photos on loopback. "/photo-<name>.png" answers the image registered under <name>;
// "/corrupt.png" bytes that are no image; anything else 404.
class FakeImageServer : public FakeHttpServer {
    Q_OBJECT

public:
    // A 4 × 3 picture: bottom-left pixel `left`, bottom-right `right`, grey elsewhere.
    static QImage photo(const QColor &left, const QColor &right);

    void addImage(const QString &name, const QImage &image);
    QString urlOf(const QString &name) const { return baseUrl() + QStringLiteral("/photo-") + name + QStringLiteral(".png"); }
    QString corruptUrl() const { return baseUrl() + QStringLiteral("/corrupt.png"); }
    QString missingUrl() const { return baseUrl() + QStringLiteral("/missing.png"); }

protected:
    FakeReply answer(const RecordedRequest &request) override;

private:
    QHash<QString, QByteArray> m_images;
};
