/*
 * Turns a failed HTTP request into a report for the error reporter. report() sends a plain
 * exception when no response came; otherwise buildReport() copies request and response into a
 * structured report and draws tags from the JSON answer.
 */
#include "core/api/failed_request_interceptor.h"

#include "support/di/current.h"
#include "support/rest/http_log_text.h"

namespace {

// Gives a value only for a JSON string: a body that is not an object, a missing key or a number
// such as 42 all yield nothing.
std::optional<QString> bodyString(const std::optional<Json> &body, const char *key)
{
    if (!body || !body->is_object()) {
        return std::nullopt;
    }
    const auto it = body->find(key);
    if (it == body->end() || !it->is_string()) {
        return std::nullopt;
    }
    return JsonText::toQString(it->get<std::string>());
}

// The size is what the header declares, not the length of the body received. A missing,
// non-numeric or negative header leaves it unset.
std::optional<qint64> contentLength(const HttpResponse &response)
{
    const auto header = response.header("content-length");
    if (!header) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 size = header->trimmed().toLongLong(&ok);
    if (!ok || size < 0) {
        return std::nullopt;
    }
    return size;
}

} // namespace

void FailedRequestInterceptor::report(const HttpError &error) const
{
    // Looked up at each failure; with no reporter registered the error is dropped here.
    const auto reporter = Current<ErrorReporter>::get();
    if (!reporter) {
        return;
    }
    if (!error.response()) {
        reporter->captureException(ReportedException{QStringLiteral("HttpError"), error.toString(), {}});
        return;
    }
    reporter->captureFailedRequest(buildReport(*error.response(), error.message()));
}

FailedRequestReport FailedRequestInterceptor::buildReport(const HttpResponse &response, const QString &errorMessage) const
{
    const HttpRequestOptions &request = response.request;
    const QUrl uri = request.uri();
    // The query is cut from this copy because the report carries it in a field of its own.
    QUrl withoutQuery = uri;
    withoutQuery.setQuery(QString());

    FailedRequestReport report;
    report.exceptionText = QStringLiteral("Failed ") + QString::fromLatin1(request.method) + QLatin1Char(' ')
        + uri.toString(QUrl::FullyEncoded) + QStringLiteral(",  status code: ") + QString::number(response.statusCode);
    report.mechanismType = kMechanism;
    report.mechanismDescription = errorMessage;

    report.request.url = withoutQuery.toString(QUrl::FullyEncoded);
    report.request.query = uri.query(QUrl::FullyEncoded);
    report.request.method = QString::fromLatin1(request.method);
    report.request.headers = HttpLogText::headerPairs(request.headers);
    if (m_options.includeRequestBody && request.body.kind() != HttpBody::Kind::None) {
        const QString body = HttpLogText::requestBody(request.body);
        // A longer body is left out whole, not shortened; one of exactly kMaxBodyLength still goes
        // in.
        if (body.size() <= kMaxBodyLength) {
            report.request.body = body;
        }
    }

    report.response.statusCode = response.statusCode;
    const QString responseBody = HttpLogText::responseBody(response.body);
    // wholeResponseBody lifts the limit for responses; request bodies keep theirs.
    if (m_options.wholeResponseBody || responseBody.size() <= kMaxBodyLength) {
        report.response.body = responseBody;
    }
    report.response.bodySize = contentLength(response);

    report.transaction = uri.path(QUrl::FullyEncoded);

    const std::optional<Json> body = response.jsonBody();
    if (const auto detail = bodyString(body, "detail")) {
        report.tags.append({QStringLiteral("error_message"), *detail});
    }
    // "code" wins over "error_code", which is read only when "code" is absent or not a string.
    auto code = bodyString(body, "code");
    if (!code) {
        code = bodyString(body, "error_code");
    }
    if (code) {
        report.tags.append({QStringLiteral("error_code"), *code});
    }
    // Unlike the two tags above, this one does not depend on the body.
    report.tags.append({QStringLiteral("status_code"), QString::number(response.statusCode)});
    return report;
}
