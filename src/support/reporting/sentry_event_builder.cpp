/*
 * Builds Sentry events as JSON in two steps. The three event functions start from baseEvent, which
 * gives level, time, a fresh id and the breadcrumbs, and add what is particular to an exception, a
 * failed request or a crash. Later complete adds the program's details to the event in place, and
 * envelope frames the finished JSON for posting, so complete must come first. The functions keep
 * no state between calls.
 */
#include "support/reporting/sentry_event_builder.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSysInfo>
#include <QUuid>

namespace {

std::string text(const QString &value)
{
    return JsonText::fromQString(value);
}

std::string eventId()
{
    // Id128 writes the UUID as 32 hex digits without braces or dashes.
    return QUuid::createUuid().toString(QUuid::Id128).toStdString();
}

Json frameJson(const StackFrame &frame, const QString &appModule)
{
    Json json = Json::object();
    // Unknown parts of a frame are left out rather than sent as empty text or zero.
    if (!frame.function.isEmpty()) {
        json["function"] = text(frame.function);
    }
    if (!frame.file.isEmpty()) {
        // A file "/src/ui/main.cpp" gives the filename "main.cpp" and keeps the whole path in
        // abs_path.
        json["filename"] = text(QFileInfo(frame.file).fileName());
        json["abs_path"] = text(frame.file);
    }
    if (frame.line > 0) {
        json["lineno"] = frame.line;
    }
    if (!frame.module.isEmpty()) {
        json["package"] = text(frame.module);
    }
    if (frame.address != 0) {
        // Written in hex with a prefix: 4096 becomes "0x1000".
        json["instruction_addr"] = "0x" + QString::number(frame.address, 16).toStdString();
    }
    // Without the emptiness check, a frame of unknown module would match an unknown program name
    // and count as the program's own.
    json["in_app"] = !appModule.isEmpty() && frame.module == appModule;
    return json;
}

// The format lists frames from the outermost call to the innermost one.
Json stacktraceJson(const QList<StackFrame> &innermostFirst, const QString &appModule)
{
    Json frames = Json::array();
    for (auto it = innermostFirst.crbegin(); it != innermostFirst.crend(); ++it) {
        frames.push_back(frameJson(*it, appModule));
    }
    return Json{{"frames", frames}};
}

Json navigationJson(const NavigationBreadcrumb &crumb, Clock::TimePoint time)
{
    return Json{{"timestamp", SentryEventBuilder::timestamp(time)},
                {"type", "navigation"},
                {"category", "navigation"},
                {"level", "info"},
                {"data", Json{{"from", text(crumb.from)}, {"to", text(crumb.to)}}}};
}

Json httpJson(const HttpBreadcrumb &crumb, Clock::TimePoint time)
{
    Json data = Json::object();
    data["url"] = text(crumb.url);
    data["method"] = text(crumb.method);
    if (crumb.statusCode) {
        data["status_code"] = *crumb.statusCode;
    }
    if (!crumb.reason.isEmpty()) {
        data["reason"] = text(crumb.reason);
    }
    // A 200 without a reason is "info"; a 404, an exchange without a status, or one with a reason
    // is "error".
    const bool failed = !crumb.statusCode || *crumb.statusCode >= 400 || !crumb.reason.isEmpty();
    return Json{{"timestamp", SentryEventBuilder::timestamp(time)},
                {"type", "http"},
                {"category", "http"},
                {"level", failed ? "error" : "info"},
                {"data", data}};
}

Json breadcrumbsJson(const QList<TimedBreadcrumb> &breadcrumbs)
{
    Json values = Json::array();
    for (const auto &[crumb, time] : breadcrumbs) {
        if (const auto *navigation = std::get_if<NavigationBreadcrumb>(&crumb)) {
            values.push_back(navigationJson(*navigation, time));
        } else {
            values.push_back(httpJson(std::get<HttpBreadcrumb>(crumb), time));
        }
    }
    return Json{{"values", values}};
}

Json baseEvent(const char *level, Clock::TimePoint time, const QList<TimedBreadcrumb> &breadcrumbs)
{
    Json event = Json::object();
    event["event_id"] = eventId();
    event["timestamp"] = SentryEventBuilder::timestamp(time);
    event["level"] = level;
    if (!breadcrumbs.isEmpty()) {
        event["breadcrumbs"] = breadcrumbsJson(breadcrumbs);
    }
    return event;
}

} // namespace

std::string SentryEventBuilder::timestamp(Clock::TimePoint time)
{
    // Converted to UTC before formatting, so the text ends in Z: 12:00:00.250 at two hours ahead
    // of UTC is written with the time 10:00:00.250Z.
    return text(toDateTime(time).toUTC().toString(Qt::ISODateWithMs));
}

QString SentryEventBuilder::clientName()
{
    return QStringLiteral("guest-screen.native/") + QStringLiteral(GUEST_SCREEN_VERSION);
}

Json SentryEventBuilder::exceptionEvent(const ReportedException &exception, Clock::TimePoint time,
                                        const QList<TimedBreadcrumb> &breadcrumbs)
{
    Json event = baseEvent("error", time, breadcrumbs);
    Json value = Json::object();
    value["type"] = text(exception.type);
    value["value"] = text(exception.text);
    value["mechanism"] = Json{{"type", "generic"}, {"handled", true}};
    if (!exception.stackTrace.isEmpty()) {
        // Frames whose module is the running binary are marked as the program's own.
        value["stacktrace"] = stacktraceJson(exception.stackTrace, CrashReport::currentBinaryName());
    }
    event["exception"] = Json{{"values", Json::array({value})}};
    return event;
}

Json SentryEventBuilder::failedRequestEvent(const FailedRequestReport &report, Clock::TimePoint time,
                                            const QList<TimedBreadcrumb> &breadcrumbs)
{
    Json event = baseEvent("error", time, breadcrumbs);

    Json mechanism = Json::object();
    mechanism["type"] = text(report.mechanismType);
    if (!report.mechanismDescription.isEmpty()) {
        mechanism["description"] = text(report.mechanismDescription);
    }
    mechanism["handled"] = true;
    Json value = Json::object();
    value["type"] = "HttpError";
    value["value"] = text(report.exceptionText);
    value["mechanism"] = mechanism;
    event["exception"] = Json{{"values", Json::array({value})}};

    Json headers = Json::object();
    // A JSON object holds one value per key, so a repeated header is joined: "a" and then "b"
    // under one name become "a, b".
    for (const auto &[name, headerValue] : report.request.headers) {
        const std::string key = text(name);
        if (headers.contains(key)) {
            headers[key] = headers[key].get<std::string>() + ", " + text(headerValue);
        } else {
            headers[key] = text(headerValue);
        }
    }
    Json request = Json::object();
    request["url"] = text(report.request.url);
    request["method"] = text(report.request.method);
    request["query_string"] = text(report.request.query);
    request["headers"] = headers;
    // A missing body is left out, while a body that is present but empty is sent as empty text.
    if (report.request.body) {
        request["data"] = text(*report.request.body);
    }
    event["request"] = request;

    Json response = Json::object();
    response["type"] = "response";
    response["status_code"] = report.response.statusCode;
    if (report.response.body) {
        response["data"] = text(*report.response.body);
    }
    if (report.response.bodySize) {
        response["body_size"] = *report.response.bodySize;
    }
    // Must be an object, because complete later adds the "os" and "app" entries beside this one.
    event["contexts"] = Json{{"response", response}};

    event["transaction"] = text(report.transaction);
    Json tags = Json::object();
    for (const auto &[name, tagValue] : report.tags) {
        tags[text(name)] = text(tagValue);
    }
    event["tags"] = tags;
    return event;
}

Json SentryEventBuilder::crashEvent(const CrashReport &report)
{
    // The time of the crash counts, not that of this start; a report without a valid time falls
    // back to now.
    const Clock::TimePoint time = report.time.isValid() ? toTimePoint(report.time) : Clock::current().nowPoint();
    // The breadcrumbs of this run did not lead to a crash of an earlier one, so none are attached.
    Json event = baseEvent("fatal", time, {});
    // Signal 11 named SIGSEGV reads "Fatal signal 11 (SIGSEGV)"; without a name it reads "Fatal
    // signal 11 (SIGNAL)".
    const QString name = report.signalName.isEmpty() ? QStringLiteral("SIGNAL") : report.signalName;

    Json mechanism = Json::object();
    mechanism["type"] = "signalhandler";
    mechanism["handled"] = false;
    mechanism["meta"] = Json{{"signal", Json{{"number", report.signalNumber}, {"name", text(name)}}}};
    Json value = Json::object();
    value["type"] = text(name);
    value["value"] = text(QStringLiteral("Fatal signal %1 (%2)").arg(report.signalNumber).arg(name));
    value["mechanism"] = mechanism;
    const QList<StackFrame> frames = report.stackFrames();
    if (!frames.isEmpty()) {
        // Compared with the binary named in the report, since the program that crashed may have
        // had another file name than the running one.
        value["stacktrace"] = stacktraceJson(frames, report.binary);
    }
    event["exception"] = Json{{"values", Json::array({value})}};
    if (!report.release.isEmpty()) {
        event["release"] = text(report.release);
    }
    return event;
}

void SentryEventBuilder::complete(Json &event, const SentryOptions &options)
{
    event["platform"] = "native";
    // A crash event may already carry the release that crashed, which can differ from the running
    // one, so it is not overwritten.
    if (!event.contains("release") && !options.release.isEmpty()) {
        event["release"] = text(options.release);
    }
    if (!options.environment.isEmpty()) {
        event["environment"] = text(options.environment);
    }
    event["sdk"] = Json{{"name", "guest-screen.native"}, {"version", GUEST_SCREEN_VERSION}};
    // Indexing creates the entry as null when it is missing, and null is then turned into an
    // object; the "response" entry of a failed request stays.
    Json &contexts = event["contexts"];
    if (!contexts.is_object()) {
        contexts = Json::object();
    }
    contexts["os"] = Json{{"name", text(QSysInfo::productType())},
                          {"version", text(QSysInfo::productVersion())},
                          {"kernel_version", text(QSysInfo::kernelVersion())}};
    contexts["app"] = Json{{"app_name", "guest-screen"}, {"app_version", GUEST_SCREEN_VERSION}};
}

QByteArray SentryEventBuilder::envelope(const Json &event, Clock::TimePoint sentAt)
{
    // Dumped once, so that the length in the item header matches the very bytes appended below. It
    // does not count the line break after them.
    const QByteArray payload = JsonText::dumpUtf8(event);
    Json header = Json::object();
    header["event_id"] = event.value("event_id", std::string());
    header["sent_at"] = timestamp(sentAt);
    const Json item{{"type", "event"}, {"length", payload.size()}, {"content_type", "application/json"}};
    return JsonText::dumpUtf8(header) + '\n' + JsonText::dumpUtf8(item) + '\n' + payload + '\n';
}
