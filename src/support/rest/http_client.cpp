/*
 * Runs an HTTP request as a chain of coroutines. fetchResult passes the options through onRequest
 * of the interceptors, transmit checks the address, sends and waits, and the response then passes
 * through onResponse. A failure in one of these stages becomes an HttpError and goes to
 * handleError, where an interceptor may still turn it into a response; fetch throws what is left.
 * fetchResult and handleError take a shared pointer to the client, so a shared_ptr must own it
 * before a request starts.
 */
#include "support/rest/http_client.h"

#include "support/rest/insecure_http.h"
#include "support/rest/reply_finished.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

// Asked only when no status arrived. Codes not listed here become Unknown.
HttpError::Type errorTypeOf(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
        return HttpError::Type::ConnectionError;
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return HttpError::Type::ConnectionTimeout;
    // Aborting a reply also ends it with this code, so transmit asks the watchdog first; otherwise
    // a time-out would be reported as Cancel.
    case QNetworkReply::OperationCanceledError:
        return HttpError::Type::Cancel;
    default:
        return HttpError::Type::Unknown;
    }
}

HttpError::Type timeoutType(ReplyWatchdog::Phase phase)
{
    switch (phase) {
    case ReplyWatchdog::Phase::Connect:
        return HttpError::Type::ConnectionTimeout;
    case ReplyWatchdog::Phase::Send:
        return HttpError::Type::SendTimeout;
    case ReplyWatchdog::Phase::Receive:
        return HttpError::Type::ReceiveTimeout;
    }
    return HttpError::Type::ReceiveTimeout;
}

// A count of 30000 in the connect phase gives "connection took longer than 30000 ms; the request
// was aborted".
QString timeoutMessage(ReplyWatchdog::Phase phase, Clock::Duration timeout)
{
    const char *what = phase == ReplyWatchdog::Phase::Connect ? "connection"
        : phase == ReplyWatchdog::Phase::Send                 ? "sending the request"
                                                              : "receiving the response";
    return QStringLiteral("%1 took longer than %2 ms; the request was aborted")
        .arg(QString::fromLatin1(what))
        .arg(timeout.count());
}

// Wraps exceptions of other types, so that onError has only HttpError to deal with.
HttpError unexpected(const HttpRequestOptions &options, const QString &where, const QString &what)
{
    return HttpError(HttpError::Type::Unknown, options, where + QStringLiteral(" failed: ") + what);
}

} // namespace

// The comparison is case-sensitive. A GET or DELETE with a body goes to sendCustomRequest, since
// the calls used for them here take none. The caller must take ownership of the reply.
QNetworkReply *HttpClient::send(const QNetworkRequest &request, const QByteArray &method, const QByteArray &body)
{
    // The standard verbs go through their own calls: only those report the request as sent,
    // which the watchdog needs to tell waiting for the answer from connecting.
    if (method == "GET" && body.isEmpty()) {
        return m_network->get(request);
    }
    if (method == "POST") {
        return m_network->post(request, body);
    }
    if (method == "PUT") {
        return m_network->put(request, body);
    }
    if (method == "DELETE" && body.isEmpty()) {
        return m_network->deleteResource(request);
    }
    return m_network->sendCustomRequest(request, method, body);
}

HttpClient::HttpClient(HttpTimeouts timeouts)
    : m_timeouts(timeouts), m_network(std::make_unique<QNetworkAccessManager>())
{
}

// Defined here because deleting the unique_ptr's QNetworkAccessManager needs the complete type,
// which the header only declares.
HttpClient::~HttpClient() = default;

void HttpClient::addInterceptor(std::shared_ptr<HttpInterceptor> interceptor)
{
    m_interceptors.push_back(std::move(interceptor));
}

void HttpClient::insertInterceptor(std::size_t index, std::shared_ptr<HttpInterceptor> interceptor)
{
    // Inserting past the end of a vector is undefined, so the index is limited: with two
    // interceptors, 9 becomes 2 and the new one goes last.
    index = std::min(index, m_interceptors.size());
    m_interceptors.insert(m_interceptors.begin() + std::ptrdiff_t(index), std::move(interceptor));
}

void HttpClient::setBaseUrl(std::function<QString()> provider, QString settingName)
{
    m_baseUrl = std::move(provider);
    m_baseUrlSetting = std::move(settingName);
}

QCoro::Task<HttpResponse> HttpClient::fetch(HttpRequestOptions options)
{
    HttpResult result = co_await fetchResult(std::move(options));
    if (!result.isResponse()) {
        // This is the error as the last onError left it, not necessarily the one that first
        // occurred.
        throw result.error();
    }
    co_return result.response();
}

QCoro::Task<HttpResult> HttpClient::fetchResult(HttpRequestOptions options)
{
    // Interceptors and the network manager belong to this client: keep it while the request runs.
    auto self = shared_from_this();
    // Filled in before the chain runs, so interceptors see the address and can still change it. A
    // base URL set on the request wins.
    if (options.baseUrl.isEmpty() && m_baseUrl) {
        options.baseUrl = m_baseUrl();
    }
    // A Content-Type the caller has set is kept.
    if (options.body.kind() != HttpBody::Kind::None && !options.header("Content-Type")) {
        options.setHeader("Content-Type", options.body.contentType());
    }
    // A copy, because the chain may be changed while this coroutine is suspended, which would
    // invalidate the iterators of the loops below.
    const auto interceptors = m_interceptors;
    std::optional<HttpError> failure;
    // (A handler may not await, so each stage notes its failure and the chain runs after it.)
    try {
        for (const auto &interceptor : interceptors) {
            options = co_await interceptor->onRequest(std::move(options));
        }
    } catch (const HttpError &error) {
        failure = error;
    } catch (const std::exception &error) {
        failure = unexpected(options, QStringLiteral("Request interceptor"), QString::fromUtf8(error.what()));
    }
    if (failure) {
        co_return co_await handleError(std::move(*failure));
    }

    std::optional<HttpResponse> response;
    try {
        // transmit gets its own copy, so the handlers below can still put these options into an
        // error.
        response = co_await transmit(options);
    } catch (const HttpError &error) {
        failure = error;
    } catch (const std::exception &error) {
        failure = unexpected(options, QStringLiteral("Sending"), QString::fromUtf8(error.what()));
    }
    if (failure) {
        co_return co_await handleError(std::move(*failure));
    }

    try {
        // Responses pass in the same order as requests, not in reverse. If one interceptor throws,
        // the later ones don't see the response, but the whole chain gets the error.
        for (const auto &interceptor : interceptors) {
            response = co_await interceptor->onResponse(std::move(*response));
        }
    } catch (const HttpError &error) {
        failure = error;
    } catch (const std::exception &error) {
        failure = unexpected(options, QStringLiteral("Response interceptor"), QString::fromUtf8(error.what()));
    }
    if (failure) {
        co_return co_await handleError(std::move(*failure));
    }
    co_return HttpResult(std::move(*response));
}

QCoro::Task<HttpResult> HttpClient::handleError(HttpError error)
{
    auto self = shared_from_this();
    std::optional<HttpResult> current = HttpResult(std::move(error));
    const auto interceptors = m_interceptors;
    for (const auto &interceptor : interceptors) {
        // Kept apart from `current`, so the request is still known if onError throws. A thrown
        // error replaces the present one and goes on to the next interceptor.
        HttpError passed = current->error();
        try {
            current = co_await interceptor->onError(passed);
        } catch (const HttpError &thrown) {
            current = HttpResult(thrown);
        } catch (const std::exception &thrown) {
            current = HttpResult(unexpected(passed.request(), QStringLiteral("Error interceptor"),
                                            QString::fromUtf8(thrown.what())));
        }
        // A response ends the chain: later interceptors don't learn of the error, and the response
        // does not pass through onResponse.
        if (current->isResponse()) {
            break;
        }
    }
    // With no interceptors this is the original error.
    co_return std::move(*current);
}

QCoro::Task<HttpResponse> HttpClient::transmit(HttpRequestOptions options)
{
    const QUrl url = options.uri();
    const QString scheme = url.scheme().toLower();
    // A path without a base URL, such as "/users", has no scheme and stops here before anything is
    // sent.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty()) {
        QString message = QStringLiteral("No server address for [%1]").arg(url.toString());
        // The setting is named only if the base URL is still empty after the interceptors;
        // otherwise the address itself is at fault.
        if (options.baseUrl.isEmpty() && !m_baseUrlSetting.isEmpty()) {
            message += QStringLiteral(": the setting %1 is not configured").arg(m_baseUrlSetting);
        }
        throw HttpError(HttpError::Type::InvalidUrl, options, message);
    }
    // Checked after the interceptors have run, so an address they changed is covered too.
    if (InsecureHttp::refuses(url)) {
        const QString setting = m_baseUrlSetting.isEmpty() ? QStringLiteral("address") : m_baseUrlSetting;
        throw HttpError(HttpError::Type::InvalidUrl, options,
                        QStringLiteral("Plain http:// to [%1] is refused: the setting %2 must be an https:// address "
                                       "(allow_insecure_http=true allows it in a lab)")
                            .arg(url.host(), setting));
    }

    QNetworkRequest request(url);
    for (const auto &[name, value] : options.headers) {
        request.setRawHeader(name, value);
    }
    const QByteArray body = options.body.encoded();
    // Time-outs are the watchdog's, on the program's clock.
    request.setTransferTimeout(0);

    OwnedReply reply(send(request, options.method, body));
    // Created before the first suspension, so no signal of the reply can be delivered before the
    // watchdog exists. Declared after the reply, it is also destroyed before the reply is
    // released.
    ReplyWatchdog watchdog(reply.get(), m_timeouts);
    co_await ReplyFinished(reply.get());
    watchdog.stop();

    // The status exists once the response headers have arrived, so its absence means there was no
    // answer at all.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        if (const auto phase = watchdog.expired()) {
            throw HttpError(timeoutType(*phase), options, timeoutMessage(*phase, watchdog.timeoutOf(*phase)));
        }
        throw HttpError(errorTypeOf(reply->error()), options, reply->errorString());
    }

    // Without this check, a time-out in the middle of a body would return a cut-off body as a
    // success with status 200.
    if (const auto phase = watchdog.expired()) {
        // The headers came, the rest of the answer did not.
        throw HttpError(timeoutType(*phase), options, timeoutMessage(*phase, watchdog.timeoutOf(*phase)));
    }
    HttpResponse response;
    response.request = options;
    response.statusCode = status.toInt();
    for (const auto &[name, value] : reply->rawHeaderPairs()) {
        response.headers.append({name, value});
    }
    response.body = reply->readAll();
    // The status decides here, not the reply's error code: Qt reports an error for a 404 as well,
    // but callers need its headers and body. So 204 is returned, while 304 is thrown as
    // BadResponse.
    if (response.statusCode < 200 || response.statusCode > 299) {
        // Built before the throw, because the response is moved into the error there.
        const QString message = QStringLiteral("The server answered with status code %1").arg(response.statusCode);
        throw HttpError(HttpError::Type::BadResponse, options, message, std::move(response));
    }
    co_return response;
}
