/*
 * Logs each stage of a request as several short lines instead of one long one, then passes the
 * value on unchanged. Each method writes its lines without awaiting anything in between, so
 * another coroutine on the same thread cannot put its own lines among them. Errors are logged at
 * info level too, and stay errors for the next interceptor.
 */
#include "support/rest/detailed_log_interceptor.h"

#include "support/logger/logger_extension.h"
#include "support/rest/http_log_text.h"

QCoro::Task<HttpRequestOptions> DetailedLogInterceptor::onRequest(HttpRequestOptions options)
{
    TaggedLogger::info(kTag, QStringLiteral("request [") + HttpLogText::target(options) + QLatin1Char(']'));
    // This line and the next do not repeat the target; only their place after the request line
    // ties them to it.
    TaggedLogger::info(kTag, QStringLiteral("request headers [") + HttpLogText::headers(options.headers) + QLatin1Char(']'));
    TaggedLogger::info(kTag, QStringLiteral("request body [") + HttpLogText::requestBody(options.body) + QLatin1Char(']'));
    co_return options;
}

QCoro::Task<HttpResponse> DetailedLogInterceptor::onResponse(HttpResponse response)
{
    TaggedLogger::info(kTag, QStringLiteral("response [") + HttpLogText::target(response.request) + QStringLiteral("] code[")
                                 + QString::number(response.statusCode) + QLatin1Char(']'));
    TaggedLogger::info(kTag, QStringLiteral("response headers [") + HttpLogText::headers(response.headers) + QLatin1Char(']'));
    TaggedLogger::info(kTag, QStringLiteral("response body [") + HttpLogText::responseBody(response.body) + QLatin1Char(']'));
    co_return response;
}

QCoro::Task<HttpResult> DetailedLogInterceptor::onError(HttpError error)
{
    TaggedLogger::info(kTag, QStringLiteral("error [") + HttpLogText::target(error.request()) + QStringLiteral("] [") + error.typeName()
                                 + QStringLiteral("] [") + error.message() + QLatin1Char(']'));
    // A response exists only when the server answered, for example with status 404; after a
    // connection failure the line above is the only one.
    if (const auto &response = error.response()) {
        TaggedLogger::info(kTag, QStringLiteral("error response code[") + QString::number(response->statusCode)
                                     + QStringLiteral("] headers[") + HttpLogText::headers(response->headers)
                                     + QStringLiteral("] body[") + HttpLogText::responseBody(response->body) + QLatin1Char(']'));
    }
    co_return HttpResult(std::move(error));
}
