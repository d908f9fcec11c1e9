#include "support/reporting/sentry_error_reporter.h"

#include "support/async/run_detached.h"
#include "support/logger/logger_extension.h"
#include "support/reporting/crash_report_store.h"
#include "support/reporting/symbolizer.h"
#include "support/rest/http_client.h"

#include <QCoreApplication>
#include <QCoro/QCoroFuture>
#include <QFile>
#include <QRandomGenerator>
#include <QThread>

SentryErrorReporter::SentryErrorReporter() = default;

SentryErrorReporter::~SentryErrorReporter() = default;

void SentryErrorReporter::start(SentryOptions options)
{
    // Each path below leaves Waiting, so the first call decides for the whole run.
    if (m_state != State::Waiting) {
        return;
    }
    m_options = std::move(options);
    if (m_options.dsn.trimmed().isEmpty()) {
        m_state = State::Off;
        logI(QStringLiteral("Error reporting is off: sentry_dsn is not configured"));
        flushWaitingToLog();
        return;
    }
    QString problem;
    m_dsn = SentryDsn::parse(m_options.dsn, &problem);
    if (!m_dsn) {
        m_state = State::Off;
        logE(QStringLiteral("Error reporting is off: sentry_dsn cannot be read [%1]").arg(problem));
        flushWaitingToLog();
        return;
    }
    m_state = State::Enabled;
    m_client = std::make_shared<HttpClient>();
    logI(QStringLiteral("Error reporting is on"));
    // The state must be Enabled by now, or this returns at once. It puts old crash reports in
    // front of the waiting captures; the sendNext after it is still needed when it returns early
    // for lack of a folder.
    sendPendingCrashReports();
    sendNext();
}

bool SentryErrorReporter::onOwnerThread() const
{
    const auto *app = QCoreApplication::instance();
    // Without an application object there is nothing to hand the work to, so the caller is taken
    // as the owner.
    return !app || QThread::currentThread() == app->thread();
}

bool SentryErrorReporter::sampledOut() const
{
    // A draw lies in [0, 1): at a rate of 0.25 a draw of 0.2 is kept and one of 0.25 is dropped. A
    // rate of 1.0 keeps everything without drawing, and 0 drops everything.
    return m_options.sampleRate < 1.0 && QRandomGenerator::global()->generateDouble() >= m_options.sampleRate;
}

void SentryErrorReporter::captureException(const ReportedException &exception)
{
    if (!onOwnerThread()) {
        // The queued call holds a shared pointer and its own copy of the exception, so both
        // outlive this call. Time and breadcrumbs are taken when it runs on the application
        // thread.
        auto self = shared_from_this();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [self, exception] { self->captureException(exception); }, Qt::QueuedConnection);
        return;
    }
    if (m_state == State::Off) {
        m_offReporter.captureException(exception);
        return;
    }
    if (sampledOut()) {
        return;
    }
    // The frames are named off the UI thread; the event keeps its place in the queue meanwhile.
    const Clock::TimePoint now = Clock::current().nowPoint();
    // The breadcrumbs are copied now, so those that arrive while the frames are being named stay
    // out of this event.
    auto build = [exception, now, breadcrumbs = m_breadcrumbs](QList<StackFrame> frames) {
        ReportedException named = exception;
        named.stackTrace = std::move(frames);
        return SentryEventBuilder::exceptionEvent(named, now, breadcrumbs);
    };
    // The event is built on the worker too (the builder is a pure function): a continuation bound
    // to the application object would find it gone when a report is named during shutdown.
    QFuture<Json> event = Symbolizer::symbolize(exception.stackTrace).then(std::move(build));
    enqueue(Queued{std::move(event), {}, [exception] { LoggingErrorReporter().captureException(exception); }});
}

void SentryErrorReporter::captureFailedRequest(const FailedRequestReport &report)
{
    if (!onOwnerThread()) {
        auto self = shared_from_this();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [self, report] { self->captureFailedRequest(report); }, Qt::QueuedConnection);
        return;
    }
    if (m_state == State::Off) {
        m_offReporter.captureFailedRequest(report);
        return;
    }
    if (sampledOut()) {
        return;
    }
    const Clock::TimePoint now = Clock::current().nowPoint();
    // No frames need naming here, so the event is built on the spot and its future is already
    // finished.
    enqueue(Queued{QtFuture::makeReadyFuture(SentryEventBuilder::failedRequestEvent(report, now, m_breadcrumbs)), {},
                   [report] { LoggingErrorReporter().captureFailedRequest(report); }});
}

void SentryErrorReporter::addBreadcrumb(const HttpBreadcrumb &breadcrumb)
{
    remember(breadcrumb);
}

void SentryErrorReporter::addNavigationBreadcrumb(const NavigationBreadcrumb &breadcrumb)
{
    remember(breadcrumb);
}

void SentryErrorReporter::remember(const std::variant<HttpBreadcrumb, NavigationBreadcrumb> &breadcrumb)
{
    if (!onOwnerThread()) {
        auto self = shared_from_this();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [self, breadcrumb] { self->remember(breadcrumb); }, Qt::QueuedConnection);
        return;
    }
    m_breadcrumbs.append(TimedBreadcrumb{breadcrumb, Clock::current().nowPoint()});
    while (m_breadcrumbs.size() > kMaxBreadcrumbs) {
        m_breadcrumbs.removeFirst();
    }
}

void SentryErrorReporter::sendPendingCrashReports()
{
    if (m_state != State::Enabled || m_options.crashReportDirectory.isEmpty()) {
        return;
    }
    const CrashReportStore store(m_options.crashReportDirectory);
    // Walking the list backwards while pushing to the front keeps its order: for a, b, c the
    // pushes run c, b, a and the queue starts a, b, c. These entries do not pass through a capture
    // or enqueue, so neither sampling nor the kMaxWaiting limit applies to adding them.
    const QStringList paths = store.pendingPaths();
    // Ahead of everything captured in this run, oldest crash first.
    for (auto it = paths.crbegin(); it != paths.crend(); ++it) {
        const QString path = *it;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        QString problem;
        const auto report = CrashReport::parse(file.readAll(), &problem);
        file.close();
        if (!report) {
            logE(QStringLiteral("Crash report skipped [%1]").arg(problem));
            // An unreadable report would fail the same way at the next start, so its file goes;
            // one that could not be opened stays.
            QFile::remove(path);
            continue;
        }
        logI(QStringLiteral("Crash report of an earlier run found signal[%1 %2]")
                 .arg(report->signalNumber)
                 .arg(report->signalName));
        m_queue.push_front(Queued{QtFuture::makeReadyFuture(SentryEventBuilder::crashEvent(*report)),
                                  [path](bool sent) {
                                      if (sent) {
                                          QFile::remove(path);
                                      }
                                  },
                                  {}});
    }
    sendNext();
}

void SentryErrorReporter::enqueue(Queued queued)
{
    // The oldest entry makes room. Its onDone is not run, so a crash report dropped here keeps its
    // file. The warning appears for drops 1, 100, 200 and so on, which keeps a long outage from
    // flooding the log.
    if (int(m_queue.size()) >= kMaxWaiting) {
        m_queue.pop_front();
        ++m_dropped;
        if (m_dropped == 1 || m_dropped % kMaxWaiting == 0) {
            logW(QStringLiteral("Error reports dropped, too many unsent [%1]").arg(m_dropped));
        }
    }
    m_queue.push_back(std::move(queued));
    sendNext();
}

void SentryErrorReporter::flushWaitingToLog()
{
    std::deque<Queued> waiting = std::move(m_queue);
    m_queue.clear();
    for (const Queued &queued : waiting) {
        if (queued.logOff) {
            queued.logOff();
        }
    }
}

void SentryErrorReporter::sendNext()
{
    if (m_sending || m_state != State::Enabled || m_queue.empty()) {
        return;
    }
    // Runs until the queue is empty; nobody waits for it.
    runDetached(sendQueued(), QStringLiteral("SentryErrorReporter.sendQueued"));
}

QCoro::Task<> SentryErrorReporter::sendQueued()
{
    // Keeps the reporter alive while the coroutine is suspended, even if its owners let go.
    auto self = shared_from_this();
    m_sending = true;
    while (!m_queue.empty() && m_state == State::Enabled) {
        // Taken out before the first await, so enqueue cannot drop the entry being sent and
        // queuedCount no longer counts it.
        Queued queued = std::move(m_queue.front());
        m_queue.pop_front();
        // Stays empty when building the event threw; the entry is then finished as not sent and
        // the loop goes on.
        std::optional<Json> event;
        try {
            event = co_await queued.event;
        } catch (const std::exception &error) {
            logW(QStringLiteral("Error report not sent [%1]").arg(QString::fromUtf8(error.what())));
        }
        bool sent = false;
        if (event) {
            auto posting = post(std::move(*event));
            sent = co_await posting;
        }
        if (queued.onDone) {
            queued.onDone(sent);
        }
    }
    m_sending = false;
}

HttpRequestOptions SentryErrorReporter::envelopeRequest(Json event) const
{
    // Done at sending time, so that reports captured before start also get the configured release
    // and environment.
    SentryEventBuilder::complete(event, m_options);
    HttpRequestOptions request;
    request.method = "POST";
    request.path = m_dsn->envelopeUrl().toString(QUrl::FullyEncoded);
    request.setHeader("X-Sentry-Auth", m_dsn->authHeader(SentryEventBuilder::clientName()));
    request.body = HttpBody::raw(SentryEventBuilder::envelope(event, Clock::current().nowPoint()),
                                 "application/x-sentry-envelope");
    return request;
}

QCoro::Task<bool> SentryErrorReporter::post(Json event)
{
    // A report that cannot be built is dropped; it never stops the ones after it.
    std::optional<HttpRequestOptions> request;
    try {
        request = envelopeRequest(std::move(event));
    } catch (const std::exception &error) {
        logW(QStringLiteral("Error report not sent [%1]").arg(QString::fromUtf8(error.what())));
        co_return false;
    }
    auto client = m_client;
    auto fetching = client->fetchResult(std::move(*request));
    const HttpResult result = co_await fetching;
    if (result.isResponse()) {
        co_return true;
    }
    // Neither the address nor the key: only what went wrong.
    const auto status = result.error().statusCode();
    // An error with status 429 is logged as "status 429", one without a status by its type name.
    logW(QStringLiteral("Error report not sent [%1]")
             .arg(status ? QStringLiteral("status %1").arg(*status) : result.error().typeName()));
    co_return false;
}
