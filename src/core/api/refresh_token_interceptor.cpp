/*
 * Decides what becomes of a failed request. A 401 takes a turn in the renewal queue, then the
 * Authorization value it was sent with is compared with the stored token: a different token means
 * a plain repeat, the same one means a renewal first. If the renewal fails, the failure is
 * reported and its status decides whether the login data are cleared or the error is marked as
 * login kept.
 */
#include "core/api/refresh_token_interceptor.h"

#include "core/api/bearer_header.h"
#include "core/api/request.h"
#include "core/services/service_auth.h"
#include "support/logger/logger_extension.h"
#include "support/reporting/error_reports.h"
#include "support/reporting/error_reporting_interceptor.h"
#include "support/rest/compact_log_interceptor.h"
#include "support/rest/http_client_builder.h"

namespace {

void debug(const QString &text, const QString &error = {})
{
    writeLog(LogLevel::Debug, RefreshTokenInterceptor::kTag + QLatin1Char(' ') + text, error);
}

// onError compares whole header values, so this must give exactly the form that was sent. With any
// other form each 401 would look like a changed token and be repeated without a renewal.
QByteArray bearer(const QString &token)
{
    return "Bearer " + token.toUtf8();
}

} // namespace

// Reports of a failed renewal leave out the request body, and take the response body whole instead
// of cutting it at 4000 characters.
RefreshTokenInterceptor::RefreshTokenInterceptor(std::shared_ptr<ServiceAuth> auth, std::shared_ptr<HttpClient> repeatClient)
    : m_auth(std::move(auth)), m_repeatClient(std::move(repeatClient)),
      m_failedRequestInterceptor(FailedRequestInterceptor::Options{.includeRequestBody = false, .wholeResponseBody = true})
{
}

std::shared_ptr<RefreshTokenInterceptor> RefreshTokenInterceptor::create(std::shared_ptr<ServiceAuth> auth)
{
    // Built before the next line moves `auth` away.
    auto repeatClient = instanceRepeatClient(auth);
    return std::make_shared<RefreshTokenInterceptor>(std::move(auth), std::move(repeatClient));
}

std::shared_ptr<HttpClient> RefreshTokenInterceptor::instanceRepeatClient(std::shared_ptr<ServiceAuth> auth)
{
    return HttpClientBuilder::instanceClient(
        [](HttpClient &client) {
            client.addInterceptor(std::make_shared<CompactLogInterceptor>());
            client.addInterceptor(std::make_shared<ErrorReportingInterceptor>());
        },
        BearerHeader::from(std::move(auth)), HttpLogType::None);
}

QCoro::Task<HttpResult> RefreshTokenInterceptor::onError(HttpError error)
{
    const HttpRequestOptions &request = error.request();
    // These errors pass through before the queue, so they neither wait for a renewal nor start
    // one.
    if (request.isExtraTrue(QStringLiteral("public")) || request.isExtraTrue(QStringLiteral("ignoreTokenError"))
        || error.statusCode() != 401) {
        co_return HttpResult(std::move(error));
    }

    const auto &auth = m_auth;
    const auto queue = auth->renewalQueue();
    // The turn is a local of this coroutine, so it is held through the renewal and the repeat.
    const SerialQueue::Turn turn = co_await queue->enter();

    const QString uri = request.uriText();
    debug(QStringLiteral("on error ") + uri);
    const QByteArray sentWith = request.header("Authorization").value_or(QByteArray());

    // Two requests sent with token A both get a 401: the first renews to B, the second then finds
    // "Bearer B" unequal to "Bearer A" and repeats at once. A request without the header compares
    // as empty, so a stored token counts as changed.
    if (const auto token = auth->accessToken(); token && bearer(*token) != sentWith) {
        debug(QStringLiteral("Repeat request on error, because token changed ") + uri);
        co_return co_await repeat(std::move(error), bearer(*token));
    }
    if (!auth->authData()) {
        co_return HttpResult(std::move(error));
    }

    debug(QStringLiteral("Try refresh token on error ") + uri);
    const Outcome<AuthData> renewed = co_await auth->getNewToken(false);
    if (renewed.isSuccess()) {
        debug(QStringLiteral("Repeat request after refresh token ") + uri);
        co_return co_await repeat(std::move(error), bearer(renewed.value().accessToken));
    }

    debug(QStringLiteral("Failed refresh token"), error.toString());
    // Another renewal may have succeeded meanwhile.
    if (const auto token = auth->accessToken(); token && bearer(*token) != sentWith) {
        debug(QStringLiteral("Repeat request on error after failed refresh, because token changed ") + uri);
        co_return co_await repeat(std::move(error), bearer(*token));
    }
    debug(QStringLiteral("Failed refresh token ") + uri);
    reportFailedRenewal(renewed.error());

    // Null when the renewal failed without a server response; status 0 then keeps the login data,
    // as a 503 does, while a 422 clears them.
    const RequestException *refused = renewed.error().as<RequestException>();
    const int status = refused ? refused->response().statusCode : 0;
    if (status == 401 || status == 404 || status == 422) {
        // The server refused the account: these login data will not work again.
        auth->setAuthData(std::nullopt);
    } else {
        // No answer or a passing server error: the login data stay for the next attempt.
        error.extra().insert(kHttpErrorLoginKept, true);
    }
    // The caller gets the original 401, not the error of the renewal.
    co_return HttpResult(std::move(error));
}

QCoro::Task<HttpResult> RefreshTokenInterceptor::repeat(HttpError error, QByteArray authorization)
{
    // A copy of the failed request, in which only the Authorization header is set anew.
    HttpRequestOptions options = error.request();
    options.setHeader("Authorization", authorization);
    co_return co_await m_repeatClient->fetchResult(std::move(options));
}

void RefreshTokenInterceptor::reportFailedRenewal(const AnyError &failure) const
{
    if (const auto *refused = failure.as<RequestException>()) {
        // The exception is turned back into an HttpError, since the interceptor builds its event
        // from the request and response in one.
        m_failedRequestInterceptor.report(HttpError(HttpError::Type::BadResponse, refused->response().request,
                                                    refused->toString(), refused->response()));
        return;
    }
    ErrorReports::captureError(failure.typeName(), failure.toString(), ErrorReports::Trace::CatchSite);
}
