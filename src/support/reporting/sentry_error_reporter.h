#pragma once

#include "support/json/json.h"
#include "support/reporting/error_reporter.h"
#include "support/reporting/logging_error_reporter.h"
#include "support/reporting/sentry_dsn.h"
#include "support/reporting/sentry_event_builder.h"
#include "support/reporting/sentry_options.h"

#include <QCoro/QCoroTask>
#include <QFuture>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

class HttpClient;
class HttpRequestOptions;

// The error reporter of the program: sends caught exceptions, failed requests and the crash
// reports of earlier runs to Sentry as envelopes over HTTP, one at a time, in the order they
// were captured. Reports captured before `start` wait (the newest kMaxWaiting) and go out once
// it is known whether reporting is on. With reporting off (no DSN) each report is written as a
// debug log line instead. The DSN is never logged.
class SentryErrorReporter : public ErrorReporter, public std::enable_shared_from_this<SentryErrorReporter> {
public:
    static constexpr int kMaxBreadcrumbs = 100;
    static constexpr int kMaxWaiting = 100;

    SentryErrorReporter();
    ~SentryErrorReporter() override;

    // Switches reporting on with these options, or off when the DSN is empty or cannot be read
    // (one log line either way), then sends what waited and the crash reports of earlier runs.
    // A second call does nothing.
    void start(SentryOptions options);
    bool isStarted() const { return m_state != State::Waiting; }
    bool isEnabled() const { return m_state == State::Enabled; }
    const SentryOptions &options() const { return m_options; }

    void captureException(const ReportedException &exception) override;
    void captureFailedRequest(const FailedRequestReport &report) override;
    void addBreadcrumb(const HttpBreadcrumb &breadcrumb) override;
    void addNavigationBreadcrumb(const NavigationBreadcrumb &breadcrumb) override;

    // Queues the crash reports that earlier runs left in the crash report folder, ahead of the
    // other events; each file is removed once the server took it, and kept for the next start
    // when it did not. Done by `start` when reporting is on.
    void sendPendingCrashReports();

    // Events captured and not yet sent (or failed), including those waiting for `start`.
    int queuedCount() const { return int(m_queue.size()); }
    // Whether an event is being posted right now.
    bool isSending() const { return m_sending; }

private:
    enum class State { Waiting, Enabled, Off };

    void remember(const std::variant<HttpBreadcrumb, NavigationBreadcrumb> &breadcrumb);

    struct Queued {
        // Ready at once, or once the symbolizer has named the exception's frames.
        QFuture<Json> event;
        // Told whether the server took the event.
        std::function<void(bool)> onDone;
        // What the logging stand-in writes when reporting is off.
        std::function<void()> logOff;
    };

    bool onOwnerThread() const;
    bool sampledOut() const;
    void enqueue(Queued queued);
    void flushWaitingToLog();
    void sendNext();
    QCoro::Task<> sendQueued();
    HttpRequestOptions envelopeRequest(Json event) const;
    QCoro::Task<bool> post(Json event);

    State m_state = State::Waiting;
    SentryOptions m_options;
    std::optional<SentryDsn> m_dsn;
    std::shared_ptr<HttpClient> m_client;
    LoggingErrorReporter m_offReporter;
    QList<TimedBreadcrumb> m_breadcrumbs;
    std::deque<Queued> m_queue;
    bool m_sending = false;
    int m_dropped = 0;
};
