/*
 * Leaves a breadcrumb with the current error reporter for each response or error that passes
 * through, then hands the result on unchanged. Without a reporter the breadcrumb is dropped and
 * the exchange goes on.
 */
#include "support/reporting/error_reporting_interceptor.h"

#include "support/di/current.h"
#include "support/reporting/error_reporter.h"

namespace {

void leave(const HttpRequestOptions &request, std::optional<int> status, QString reason)
{
    const auto reporter = Current<ErrorReporter>::get();
    if (!reporter) {
        return;
    }
    QUrl url = request.uri();
    // The breadcrumb's URL carries no query: "/a?b=1" is recorded as "/a".
    url.setQuery(QString());
    reporter->addBreadcrumb(
        HttpBreadcrumb{QString::fromLatin1(request.method), url.toString(QUrl::FullyEncoded), status, std::move(reason)});
}

} // namespace

QCoro::Task<HttpResponse> ErrorReportingInterceptor::onResponse(HttpResponse response)
{
    leave(response.request, response.statusCode, {});
    co_return response;
}

QCoro::Task<HttpResult> ErrorReportingInterceptor::onError(HttpError error)
{
    // Must come before the return, which moves the error away.
    leave(error.request(), error.statusCode(), error.typeName());
    co_return HttpResult(std::move(error));
}
