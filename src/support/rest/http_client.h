#pragma once

#include "support/rest/http_interceptor.h"
#include "support/rest/reply_watchdog.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;
class QNetworkRequest;

// One REST client's HTTP connection: a QNetworkAccessManager, the time-outs of each request
// phase, the base URL and the ordered interceptor chain.
class HttpClient : public std::enable_shared_from_this<HttpClient> {
public:
    explicit HttpClient(HttpTimeouts timeouts = {});
    ~HttpClient();
    HttpClient(const HttpClient &) = delete;
    HttpClient &operator=(const HttpClient &) = delete;

    void addInterceptor(std::shared_ptr<HttpInterceptor> interceptor);
    // Puts an interceptor before the others (at `index` of the chain).
    void insertInterceptor(std::size_t index, std::shared_ptr<HttpInterceptor> interceptor);
    const std::vector<std::shared_ptr<HttpInterceptor>> &interceptors() const { return m_interceptors; }

    // Where requests without a base URL of their own are sent, read at every request (from the
    // settings); `settingName` names the setting in the error when it is empty.
    void setBaseUrl(std::function<QString()> provider, QString settingName);

    const HttpTimeouts &timeouts() const { return m_timeouts; }

    // Runs the request through the chain; throws HttpError when it does not end in a response.
    QCoro::Task<HttpResponse> fetch(HttpRequestOptions options);
    // The same, with the error as a value: never throws.
    QCoro::Task<HttpResult> fetchResult(HttpRequestOptions options);

private:
    QCoro::Task<HttpResponse> transmit(HttpRequestOptions options);
    QNetworkReply *send(const QNetworkRequest &request, const QByteArray &method, const QByteArray &body);
    QCoro::Task<HttpResult> handleError(HttpError error);

    HttpTimeouts m_timeouts;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::vector<std::shared_ptr<HttpInterceptor>> m_interceptors;
    std::function<QString()> m_baseUrl;
    QString m_baseUrlSetting;
};
