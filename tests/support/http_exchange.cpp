/*
 * Sends one request with a network manager of its own and blocks in a local event loop until the
 * reply finishes or 30 seconds pass. The answer is copied out before the reply is deleted, so
 * callers hold plain data.
 */
#include "http_exchange.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <stdexcept>

QByteArray HttpAnswer::header(const QByteArray &name) const
{
    // The first match wins when a name occurs twice; a missing header gives an empty array.
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

HttpAnswer httpRequest(const QByteArray &method, const QUrl &url, const QByteArray &body, const HttpHeaders &headers)
{
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    for (const auto &[name, value] : headers) {
        request.setRawHeader(name, value);
    }
    QNetworkReply *reply = manager.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    loop.exec();
    // Both the reply and the timer quit the same loop, so this check tells which came first.
    if (!reply->isFinished()) {
        reply->abort();
        delete reply;
        throw std::runtime_error("no HTTP answer in 30 s");
    }
    HttpAnswer answer;
    answer.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    answer.body = reply->readAll();
    answer.headers = reply->rawHeaderPairs();
    delete reply;
    return answer;
}
