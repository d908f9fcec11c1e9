/*
 * Queues log lines and pushes them to Loki in batches. addLog fills m_pendingLogs; a one-shot
 * timer starts sendLogs, which sends a copy of the queue, and the success or error handler then
 * arms the timer again. Lines leave the queue only when a push succeeded, when they are too old or
 * when the queue is over its bound, so a failed push is tried again with the same lines. m_sending
 * keeps the timer callbacks from starting a second push beside a running one.
 */
#include "core/services/service_log_sender.h"

#include "core/services/service_app_context.h"
#include "configs/config.h"
#include "support/async/attempt.h"
#include "support/logger/logger_extension.h"
#include "support/async/run_detached.h"
#include "support/async/with_timeout.h"
#include "support/rest/any_error.h"
#include "support/rest/http_client.h"
#include "support/time/iso_timestamp.h"

#include <QRegularExpression>

#include <algorithm>
#include <utility>

namespace {

std::string text(const QString &value)
{
    return JsonText::fromQString(value);
}

} // namespace

ServiceLogSender::ServiceLogSender(std::shared_ptr<Config> settings, std::shared_ptr<ServiceAppContext> context,
                                   GuestIdSource guestId)
    : m_settings(std::move(settings)),
      m_context(std::move(context)),
      m_guestId(std::move(guestId)),
      m_client(std::make_shared<HttpClient>())
{
}

ServiceLogSender::~ServiceLogSender() = default;

void ServiceLogSender::init()
{
    // m_started is set only after the checks below pass, so a call that found shipping off or no
    // address can be repeated later. Lines given to addLog before that wait in the queue.
    if (m_started || m_disposed) {
        return;
    }
    if (!m_settings->remoteLogShippingEnabled()) {
        return;
    }
    if (m_settings->lokiBaseUrl().trimmed().isEmpty()) {
        // Once: start-up and the home screen may both ask.
        if (!std::exchange(m_toldNotConfigured, true)) {
            logI(QStringLiteral("Remote log shipping is off: loki_base_url is not configured"));
        }
        return;
    }
    m_started = true;
    logI(QStringLiteral("Отправка логов запущена, интервал [%1] сек")
             .arg(std::chrono::duration_cast<std::chrono::seconds>(kSendInterval).count()));
    updateTimer();
}

void ServiceLogSender::onDispose()
{
    // A push in flight is not stopped here; when it ends, updateTimer sees the flag and arms
    // nothing.
    m_disposed = true;
    m_sendTimer.cancel();
}

QCoro::Task<> ServiceLogSender::sendRemaining(Clock::Duration limit)
{
    // Holds the object through the wait, which requires that a shared_ptr owns it.
    auto self = shared_from_this();
    if (!m_started || m_pendingLogs.empty()) {
        co_return;
    }
    // A push the server refuses ends inside sendLogs without an exception, so it does not show up
    // as a failure here; running out of time does.
    const std::optional<AnyError> failure =
        co_await attempt(withTimeout(toFuture(sendLogs()), limit, QStringLiteral("Отправка логов при выходе: таймаут")));
    if (failure) {
        logE(QStringLiteral("Отправка логов при выходе не завершена"), failure->toString());
    }
}

void ServiceLogSender::addLog(const LogEvent &event)
{
    // Trimmed before the append, so the queue may reach one more than the constant: with a
    // constant of 100 it holds up to 101 lines, which is why droppedLine adds 1. The oldest lines
    // go first, and their count and time range are kept for the notice in the next push.
    while (int(m_pendingLogs.size()) > kMaxQueuedBeforeAppend) {
        const Clock::TimePoint time = m_pendingLogs.front().event.time;
        if (m_dropped.count++ == 0) {
            m_dropped.first = time;
        }
        m_dropped.last = time;
        m_pendingLogs.pop_front();
    }
    m_pendingLogs.push_back(QueuedLog{m_nextId++, event});
    // Half full: pushed now rather than at the interval, unless the server failed last time
    // (then the interval paces the tries). Deferred to the event loop: a log line never sends.
    if (int(m_pendingLogs.size()) == kEarlyPushLength && m_started && !m_disposed && !m_sending && !m_lastPushFailed) {
        // The length is compared for equality, so the lines after this one do not restart the
        // timer again and again. The interval timer can be given up here because the end of the
        // push arms it anew.
        m_sendTimer.cancel();
        m_sendTimer.startOnce(Clock::Duration::zero(), [this] {
            // Checked again when the timer fires, as a push may have begun since it was armed.
            if (!m_sending) {
                runDetached(sendLogs(), QStringLiteral("ServiceLogSender.sendLogs"));
            }
        });
    }
}

QString ServiceLogSender::droppedLine(int count, const QDateTime &since)
{
    return QStringLiteral("[ServiceLogSender.sendLogs] Dropped %1 log lines (queue bound %2) since %3")
        .arg(count)
        .arg(kMaxQueuedBeforeAppend + 1)
        .arg(since.toUTC().toString(Qt::ISODateWithMs));
}

QString ServiceLogSender::levelName(LogLevel level)
{
    switch (level) {
    case LogLevel::Trace:
        return QStringLiteral("trace");
    case LogLevel::Debug:
        return QStringLiteral("debug");
    case LogLevel::Info:
        return QStringLiteral("info");
    case LogLevel::Warning:
        return QStringLiteral("warning");
    case LogLevel::Error:
        return QStringLiteral("error");
    case LogLevel::Fatal:
        return QStringLiteral("fatal");
    }
    // Reached only by a value outside the enumerators.
    return QStringLiteral("info");
}

void ServiceLogSender::updateTimer()
{
    m_sendTimer.cancel();
    if (m_disposed) {
        return;
    }
    // Armed for one shot and renewed when a push ends, so the interval runs from the end of one
    // push to the start of the next.
    m_sendTimer.startOnce(kSendInterval, [this] {
        // A push still in flight re-arms the timer when it ends.
        if (!m_sending) {
            runDetached(sendLogs(), QStringLiteral("ServiceLogSender.sendLogs"));
        }
    });
}

QCoro::Task<> ServiceLogSender::sendLogs()
{
    auto self = shared_from_this();
    m_sending = true;
    // Done before the copy is taken, so lines past kMaxAge are not sent and a long outage does not
    // keep them queued.
    removeOldLogs();
    Snapshot snapshot(m_pendingLogs.begin(), m_pendingLogs.end());
    // The lines the bound dropped are named first (the entry's time is that of the last one
    // dropped, which precedes every queued event); the notice itself is not queued.
    m_droppedInFlight = m_dropped.count;
    if (m_dropped.count > 0) {
        const QDateTime since = QDateTime::fromMSecsSinceEpoch(
            std::chrono::duration_cast<std::chrono::milliseconds>(m_dropped.first.time_since_epoch()).count());
        // Id 0 at the front keeps the snapshot in ascending id order, which the binary search in
        // onSuccessLogSend relies on.
        snapshot.insert(snapshot.begin(),
                        QueuedLog{0, LogEvent{LogLevel::Warning, droppedLine(m_dropped.count, since), {}, m_dropped.last}});
    }

    // Nothing of a push may escape into the timer that runs it: a failure ends as a failed push.
    std::optional<HttpRequestOptions> request;
    try {
        request = pushRequest(snapshot);
    } catch (const std::exception &error) {
        // Cleared before the handler on this path and on the one after the wait: if it stayed set,
        // the timer callbacks would skip every later push.
        m_sending = false;
        onErrorLogSend(QString::fromUtf8(error.what()));
        co_return;
    }

    auto client = m_client;
    auto pushing = client->fetchResult(std::move(*request));
    const HttpResult result = co_await pushing;
    m_sending = false;

    if (result.isResponse()) {
        onSuccessLogSend(snapshot);
        co_return;
    }
    const HttpError &error = result.error();
    // The status code and the body both go into the text because onErrorLogSend searches it for
    // "400" and "too far behind".
    if (const auto &response = error.response()) {
        onErrorLogSend(QStringLiteral("Ошибка отправки логов код(") + QString::number(response->statusCode)
                       + QStringLiteral(") [") + QString::fromUtf8(response->body) + QLatin1Char(']'));
    } else {
        onErrorLogSend(error.toString());
    }
}

HttpRequestOptions ServiceLogSender::pushRequest(const Snapshot &snapshot) const
{
    HttpRequestOptions request;
    request.method = "POST";
    request.baseUrl = m_settings->lokiBaseUrl().trimmed();
    request.path = kPushPath;
    request.headers = headers();
    request.body = HttpBody::json(getBody(snapshot));
    return request;
}

Json ServiceLogSender::getBody(const Snapshot &snapshot) const
{
    if (snapshot.empty()) {
        // With nothing queued the body still has one stream, with the common labels, no level and
        // an empty list of values.
        return Json{{"streams", Json::array({getStream(snapshot)})}};
    }
    // One stream per level, in the order the levels first occur; each keeps queue order.
    std::vector<LogLevel> levels;
    for (const QueuedLog &log : snapshot) {
        if (std::find(levels.begin(), levels.end(), log.event.level) == levels.end()) {
            levels.push_back(log.event.level);
        }
    }
    // Lines of the levels Info, Error, Info give two streams: info with two lines, then error with
    // one. A notice of dropped lines stands first in the snapshot, so its warning stream leads.
    Json streams = Json::array();
    for (const LogLevel level : levels) {
        Snapshot ofLevel;
        std::copy_if(snapshot.begin(), snapshot.end(), std::back_inserter(ofLevel),
                     [level](const QueuedLog &log) { return log.event.level == level; });
        Json stream = getStream(ofLevel);
        stream["stream"]["level"] = text(levelName(level));
        streams.push_back(std::move(stream));
    }
    return Json{{"streams", std::move(streams)}};
}

Json ServiceLogSender::getStream(const Snapshot &snapshot) const
{
    Json stream = Json::object();
    stream["stream"] = getStreamLabels();
    stream["values"] = logsToJson(snapshot);
    return stream;
}

Json ServiceLogSender::getStreamLabels() const
{
    Json labels = Json::object();
    // The labels are read while the request is built, so the lines of a push carry the guest,
    // terminal and order of that moment, not of the moment they were logged. Absent or empty
    // context values leave their label out, while guest_id is set even when it is empty.
    labels["guest_id"] = text(m_guestId ? m_guestId() : QString());
    const auto &context = m_context->appContext();
    if (!context) {
        return labels;
    }
    if (context->terminalId && !context->terminalId->isEmpty()) {
        labels["context_terminalID"] = text(*context->terminalId);
    }
    if (context->order) {
        if (context->order->number && !context->order->number->isEmpty()) {
            labels["context_orderNum"] = text(*context->order->number);
        }
        if (!context->order->id.isEmpty()) {
            labels["context_orderId"] = text(context->order->id);
        }
    }
    return labels;
}

Json ServiceLogSender::logsToJson(const Snapshot &snapshot)
{
    Json values = Json::array();
    for (const QueuedLog &log : snapshot) {
        // Loki takes the time as a string of nanoseconds since the epoch, so three zeros follow
        // the microseconds: 1700000000123456 becomes "1700000000123456000".
        const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(log.event.time.time_since_epoch());
        // The message and its time only: the level and the error object stay on this machine.
        values.push_back(Json::array({std::to_string(micros.count()) + "000", text(log.event.message)}));
    }
    return values;
}

QList<QPair<QByteArray, QByteArray>> ServiceLogSender::headers() const
{
    const QString user = m_settings->lokiUser();
    const QString password = m_settings->lokiPassword();
    // Basic authentication is the Base64 form of user, colon and password. The header goes out
    // even when both are empty, as the encoded colon "Og==".
    return {
        {"Content-Type", "application/json"},
        {"X-Scope-OrgID", kTenant},
        {"Authorization", "Basic " + (user + QLatin1Char(':') + password).toUtf8().toBase64()},
    };
}

void ServiceLogSender::onSuccessLogSend(const Snapshot &snapshot)
{
    m_lastPushFailed = false;
    // The dropped lines it reported are told; those dropped meanwhile wait for the next push.
    m_dropped.count -= std::exchange(m_droppedInFlight, 0);
    // With 5 lines reported and 2 more dropped during the push, the count goes from 7 to 2. Only
    // the ends of the range are stored, so for the rest it starts again at the last drop.
    if (m_dropped.count > 0) {
        m_dropped.first = m_dropped.last;
    }
    // Only the events that were sent: those added meanwhile stay. Both lists are in id order.
    std::erase_if(m_pendingLogs, [&snapshot](const QueuedLog &log) {
        return std::binary_search(snapshot.begin(), snapshot.end(), log,
                                  [](const QueuedLog &a, const QueuedLog &b) { return a.id < b.id; });
    });
    updateTimer();
}

void ServiceLogSender::onErrorLogSend(const QString &error)
{
    // Stops addLog from pushing early until a push succeeds. m_dropped.count is left alone, so the
    // next push reports the whole number again.
    m_lastPushFailed = true;
    m_droppedInFlight = 0;
    logE(QStringLiteral("Ошибка при отправке логов в loki [") + error + QLatin1Char(']'));
    // Loki refuses lines that are too old, and sending the same queue again would fail the same
    // way, so those lines are removed before the next try.
    if (error.contains(QLatin1String("400")) && error.contains(QLatin1String("too far behind"))) {
        logI(QStringLiteral("Удаляем старые логи из-за ошибки таймстемпов"));
        removeLogsOlderThanAcceptableTime(error);
    }
    updateTimer();
}

std::optional<QDateTime> ServiceLogSender::parseOldestAcceptableTimestamp(const QString &text)
{
    // Static, so the pattern is compiled once. The capture ends at the first character that is not
    // a digit, T, Z, colon or hyphen.
    static const QRegularExpression pattern(QStringLiteral("oldest acceptable timestamp is: ([0-9TZ:-]+)"));
    const auto match = pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QString value = match.captured(1);
    const auto parsed = IsoTimestamp::parse(value);
    if (!parsed) {
        logE(QStringLiteral("Ошибка парсинга времени из ошибки Loki: ")
             + QStringLiteral("not an ISO 8601 date-time [%1]").arg(value));
        return std::nullopt;
    }
    return parsed->toDateTime();
}

void ServiceLogSender::removeLogsOlderThanAcceptableTime(const QString &text)
{
    const auto oldest = parseOldestAcceptableTimestamp(text);
    // Without a readable time in the answer nothing is removed, and the queue waits for the next
    // push as it is.
    if (!oldest) {
        return;
    }
    int removed = 0;
    removeCreatedBefore(toTimePoint(*oldest), &removed);
    logI(QStringLiteral("Удалено ") + QString::number(removed) + QStringLiteral(" логов старше ")
         + oldest->toUTC().toString(Qt::ISODate));
}

void ServiceLogSender::removeOldLogs()
{
    int removed = 0;
    removeCreatedBefore(Clock::current().nowPoint() - kMaxAge, &removed);
    if (removed > 0) {
        logI(QStringLiteral("Удалено старых логов: ") + QString::number(removed));
    }
}

void ServiceLogSender::removeCreatedBefore(Clock::TimePoint limit, int *removed)
{
    const auto before = m_pendingLogs.size();
    // Strictly older: a line logged exactly at the limit stays. Erasing keeps the order of the
    // others, so the ids in the queue still ascend.
    std::erase_if(m_pendingLogs, [limit](const QueuedLog &log) { return log.event.time < limit; });
    *removed = int(before - m_pendingLogs.size());
}
