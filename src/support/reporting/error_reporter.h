#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <optional>

// One frame of a stack trace.
struct StackFrame {
    // Demangled function name; empty when unknown.
    QString function;
    // Source file and line; empty and 0 when unknown.
    QString file;
    int line = 0;
    // The binary or library the code lives in; empty when unknown.
    QString module;
    quint64 address = 0;

    friend bool operator==(const StackFrame &, const StackFrame &) = default;
};

// An exception sent to the error reporter.
struct ReportedException {
    // Class of the error, for example "HttpError" or "std::logic_error".
    QString type;
    QString text;
    // Innermost frame first. C++ exceptions carry none of their own: reports that want one take
    // the stack of the place where the error was caught (ErrorReports). Empty when there is none.
    QList<StackFrame> stackTrace;
};

// A request that failed with an HTTP response, as an error event.
struct FailedRequestReport {
    struct Request {
        // Without the query.
        QString url;
        QString query;
        QString method;
        // Values as text, the "Authorization" value written as three asterisks.
        QList<QPair<QString, QString>> headers;
        // Nothing when left out (too long, or not to be sent).
        std::optional<QString> body;
    };
    struct Response {
        int statusCode = 0;
        std::optional<QString> body;
        // From the "content-length" header; nothing when it is missing or not a size.
        std::optional<qint64> bodySize;
    };

    // "Failed <method> <URI>,  status code: <status>"
    QString exceptionText;
    // The HTTP client integration that saw the failure, and the HTTP error's message.
    QString mechanismType;
    QString mechanismDescription;
    Request request;
    Response response;
    // The request path.
    QString transaction;
    // "error_message", "error_code", "status_code" as far as known, in that order.
    QList<QPair<QString, QString>> tags;

    std::optional<QString> tag(const QString &name) const;
};

// One HTTP exchange, kept as context for later reports.
struct HttpBreadcrumb {
    QString method;
    // Without the query.
    QString url;
    // Nothing when no response came.
    std::optional<int> statusCode;
    // The error type when the request failed.
    QString reason;
};

// A page route that came or went: the page left and the page shown, by route name ("/" is the
// home page).
struct NavigationBreadcrumb {
    QString from;
    QString to;
};

// Where caught errors are reported. The program's reporter sends them to the error-reporting
// service; until one is registered a logging reporter stands in. No report carries a secret.
class ErrorReporter {
public:
    virtual ~ErrorReporter() = default;

    virtual void captureException(const ReportedException &exception) = 0;
    virtual void captureFailedRequest(const FailedRequestReport &report) = 0;
    virtual void addBreadcrumb(const HttpBreadcrumb &breadcrumb) = 0;
    // Kept by reporters that send context with their reports; others ignore it.
    virtual void addNavigationBreadcrumb(const NavigationBreadcrumb &) {}
};
