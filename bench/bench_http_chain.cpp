// Cost of the request layer on loopback: the median time of one GET answered with a small JSON
// body, sent with a bare QNetworkAccessManager, through HttpClient without interceptors, and
// through a client built by HttpClientBuilder (request configuration, compact log with masking,
// error-reporting breadcrumbs). Also the time to mask and format a large response body for the
// log (a subscribe answer carrying a 100-line display context). Prints microseconds.
// Usage: bench_http_chain [requests]

#include "support/app/support_di.h"
#include "support/di/service_registry.h"
#include "support/logger/logger.h"
#include "support/reporting/error_reporting_interceptor.h"
#include "support/reporting/logging_error_reporter.h"
#include "support/rest/http_client_builder.h"
#include "support/rest/http_log_text.h"

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Answers every request on a kept-alive connection with the same small JSON body.
class TinyHttpServer : public QTcpServer {
public:
    // Port 0 lets the system pick a free port, which url() reads back, so it is valid only after
    // listen() has succeeded. The server lives on the same thread as the clients and answers only
    // while an event loop runs there; its own work is therefore part of each request's time.
    TinyHttpServer()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = nextPendingConnection()) {
                // A request may arrive in pieces, so unread bytes are kept per connection between
                // readyRead signals. Disconnecting deletes the socket, and its destruction frees
                // the buffer.
                auto *buffer = new QByteArray;
                connect(socket, &QObject::destroyed, [buffer] { delete buffer; });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
                connect(socket, &QTcpSocket::readyRead, socket, [socket, buffer] {
                    *buffer += socket->readAll();
                    qsizetype end;
                    // Each blank line ends one request, so several that arrive together are all
                    // answered and an unfinished one waits for more data. This holds for requests
                    // without a body, such as the GETs sent here.
                    while ((end = buffer->indexOf("\r\n\r\n")) >= 0) {
                        buffer->remove(0, end + 4);
                        static const QByteArray body = R"({"id":"task-1","status":1,"access_token":"t"})";
                        // Content-Length tells the client where the answer ends, so the connection
                        // can stay open for the next request.
                        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: "
                                      + QByteArray::number(body.size()) + "\r\n\r\n" + body);
                    }
                });
            }
        });
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/api/v1/bench").arg(serverPort()); }
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Returns the median in microseconds. The callback has to block until its work is done, because
// the timer is read as soon as it returns.
double measure(int count, const std::function<void()> &once)
{
    once(); // warm-up: connection set up
    std::vector<double> samples;
    samples.reserve(count);
    for (int i = 0; i < count; ++i) {
        QElapsedTimer timer;
        timer.start();
        once();
        samples.push_back(double(timer.nsecsElapsed()) / 1000.0);
    }
    return median(samples);
}

// Joins 100 order lines with commas, none before the first, and puts the password and pin fields
// after them in the result object.
QByteArray largeSubscribeAnswer()
{
    QByteArray lines;
    for (int i = 0; i < 100; ++i) {
        if (i > 0) {
            lines += ',';
        }
        lines += R"({"primary":{"name":"Плов чайханский, порция )" + QByteArray::number(i)
            + R"(","quantity":"1","price":"450.00","cost":"450.00","modifiers":[{"name":"Без лука","quantity":"1","price":"0","cost":"0"}]}})";
    }
    return R"({"id":"task-1","status":1,"result":{"terminalId":"pos-1","order":{"orderItems":[)" + lines
        + R"(]},"password":"p","settings_pin":"1234"}})";
}

} // namespace

int main(int argc, char *argv[])
{
    qputenv("GUEST_SCREEN_LOG_STDERR", "0");
    QCoreApplication app(argc, argv);
    const int count = argc > 1 ? std::max(10, std::atoi(argv[1])) : 300;

    auto &registry = ServiceRegistry::instance();
    registry.registerLazySingleton<Logger>([] { return std::make_shared<Logger>(LogFilterAll{}, SupportPrinter{}, std::vector<std::shared_ptr<LogOutput>>{}); });
    registry.registerLazySingleton<ErrorReporter>([] { return std::make_shared<LoggingErrorReporter>(); });
    // The log functions and the chain's reporting use these, as in the program.
    support_di::installCurrents();

    TinyHttpServer server;
    const QUrl url(server.url());

    QNetworkAccessManager manager;
    const double bare = measure(count, [&] {
        QNetworkReply *reply = manager.get(QNetworkRequest(url));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        reply->readAll();
        reply->deleteLater();
    });

    HttpRequestOptions options;
    options.path = server.url();
    auto plain = std::make_shared<HttpClient>(HttpClientBuilder::defaultTimeouts());
    const double client = measure(count, [&] { QCoro::waitFor(plain->fetchResult(options)); });

    auto built = HttpClientBuilder::instanceClient(
        [](HttpClient &c) { c.addInterceptor(std::make_shared<ErrorReportingInterceptor>()); },
        [](HttpRequestOptions &o) { o.setHeader("Authorization", "Bearer token"); });
    const double chain = measure(count, [&] { QCoro::waitFor(built->fetchResult(options)); });

    const QByteArray large = largeSubscribeAnswer();
    const double masking = measure(count, [&] { HttpLogText::responseBody(large); });

    std::printf("requests: %d (median of each)\n", count);
    std::printf("bare QNetworkAccessManager GET:      %8.1f us\n", bare);
    std::printf("HttpClient without interceptors:     %8.1f us\n", client);
    std::printf("HttpClientBuilder chain (log, mask): %8.1f us\n", chain);
    std::printf("mask and format a %lld-byte answer:  %8.1f us\n", static_cast<long long>(large.size()), masking);
    return 0;
}
