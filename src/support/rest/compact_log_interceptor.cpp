#include "support/rest/compact_log_interceptor.h"

#include "support/di/current.h"
#include "support/logger/logger_extension.h"
#include "support/rest/http_log_text.h"
#include "support/rest/slow_request_simulation.h"
#include "support/time/timer.h"

namespace {

QString bracketedTarget(const HttpRequestOptions &options)
{
    return QLatin1Char('[') + HttpLogText::target(options) + QLatin1Char(']');
}

} // namespace

QString CompactLogInterceptor::requestLine(const HttpRequestOptions &options)
{
    return QStringLiteral("=> ") + bracketedTarget(options) + QStringLiteral(" headers[") + HttpLogText::headers(options.headers)
        + QStringLiteral("] data[") + HttpLogText::requestBody(options.body) + QLatin1Char(']');
}

QString CompactLogInterceptor::responseLine(const HttpResponse &response)
{
    return QStringLiteral("<= ") + bracketedTarget(response.request) + QStringLiteral(" code[") + QString::number(response.statusCode)
        + QStringLiteral("] headers[") + HttpLogText::headers(response.headers) + QStringLiteral("] data[")
        + HttpLogText::responseBody(response.body) + QLatin1Char(']');
}

QString CompactLogInterceptor::errorLine(const HttpError &error)
{
    const QString where = bracketedTarget(error.request());
    const QString headers = HttpLogText::headers(error.request().headers);
    // With a response, the status and target appear twice in the line, and the headers are those
    // of the request.
    if (const auto &response = error.response()) {
        const QString status = QString::number(response->statusCode);
        return QStringLiteral("<= ") + where + QStringLiteral(" ERROR ") + status + QStringLiteral(" headers[") + headers
            + QStringLiteral("] ") + where + QStringLiteral(" code[") + status + QStringLiteral("] data[")
            + HttpLogText::responseBody(response->body) + QLatin1Char(']');
    }
    QString text = error.message();
    // "\r\n" goes first: "a\r\nb" becomes "a, b", whereas replacing "\n" first would leave a stray
    // "\r" in the text.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(", ")).replace(QLatin1Char('\n'), QStringLiteral(", "));
    return QStringLiteral("<= ") + where + QStringLiteral(" headers[") + headers + QStringLiteral("] Exception [HttpError.")
        + error.typeName() + QStringLiteral("] [") + text + QLatin1Char(']');
}

QCoro::Task<HttpRequestOptions> CompactLogInterceptor::onRequest(HttpRequestOptions options)
{
    TaggedLogger::info(kTag, requestLine(options));
    co_return options;
}

QCoro::Task<HttpResponse> CompactLogInterceptor::onResponse(HttpResponse response)
{
    if (const auto simulation = Current<SlowRequestSimulation>::get()) {
        const auto slowBy = simulation->delayFor(response.request.uriText());
        if (slowBy) {
            TaggedLogger::error(kTag, QStringLiteral("!= ") + bracketedTarget(response.request) + QStringLiteral(" headers[")
                                          + HttpLogText::headers(response.headers) + QStringLiteral("] Запрос замедлен!"));
            co_await delay(*slowBy);
        }
    }
    TaggedLogger::info(kTag, responseLine(response));
    co_return response;
}

QCoro::Task<HttpResult> CompactLogInterceptor::onError(HttpError error)
{
    TaggedLogger::error(kTag, errorLine(error));
    // Returning the error as the result keeps the request failed, and the next interceptor gets
    // the same error. It is moved only after the line has been built from it.
    co_return HttpResult(std::move(error));
}
