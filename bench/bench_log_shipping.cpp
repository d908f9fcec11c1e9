// Costs of the diagnostics paths: queueing one log event for shipping, building and encoding
// the push body of a full queue (1001 lines), taking a stack trace at a catch site (addresses
// only, on the calling thread), naming its frames on the symbolizer's worker (the first call
// loads the debug information) and building one Sentry envelope. Prints medians.
// Usage: bench_log_shipping [samples]

#include "core/services/service_app_context.h"
#include "core/services/service_log_sender.h"
#include "configs/config_product.h"
#include "support/reporting/sentry_event_builder.h"
#include "support/reporting/stack_trace.h"
#include "support/reporting/symbolizer.h"

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using BenchClock = std::chrono::steady_clock;

// Takes its values by copy, so sorting leaves the caller's samples in their order. The vector must
// hold at least one value. With an even count it returns the upper of the two middle values: 30
// samples give index 15, the 16th smallest.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Times a single call of `run` on a clock that never steps back, and drops whatever the call
// returns. Repeating and picking the median is left to the caller.
template <class F>
double microseconds(F &&run)
{
    const auto start = BenchClock::now();
    run();
    return std::chrono::duration<double, std::micro>(BenchClock::now() - start).count();
}

// The number makes each message different, and the Cyrillic part takes two bytes per letter once
// the body is encoded as UTF-8, so the body is larger than its character count.
LogEvent sampleEvent(int i)
{
    return LogEvent{LogLevel::Info,
                    QStringLiteral("[ServiceTerminals.sendSubscribe] sendSubscribe[таймер] ответ status[1] "
                                   "terminalIdПлагина[3f2c9d1e-7b4a-4c21-9e55-0a1b2c3d4e5f] строка %1")
                        .arg(i),
                    {},
                    Clock::current().nowPoint()};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Text that is not a number makes `atoi` return 0, which is raised to 1: `median` indexes its
    // vector and needs one sample at least.
    const int samples = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;

    // The stream's labels name the context on screen: none here.
    auto sender = std::make_shared<ServiceLogSender>(std::make_shared<ConfigProduct>(QHash<QString, QString>{}),
                                                     std::make_shared<ServiceAppContext>(),
                                                     [] { return QStringLiteral("3f2c9d1e-7b4a-4c21-9e55-0a1b2c3d4e5f"); });
    // The events are made before the clock starts, so formatting their text and reading the time
    // do not count towards the cost of `addLog`.
    constexpr int kEvents = 100000;
    std::vector<LogEvent> events;
    events.reserve(kEvents);
    for (int i = 0; i < kEvents; ++i) {
        events.push_back(sampleEvent(i));
    }
    std::vector<double> queueing;
    for (int s = 0; s < samples; ++s) {
        // One sample is a pass over all events, as a single call is too short to time well.
        // Microseconds times 1000 over 100000 gives nanoseconds per event: a pass of 20000 us is
        // 200 ns each. The same sender takes every pass, and nothing here empties it in between.
        queueing.push_back(microseconds([&] {
                               for (const LogEvent &event : events) {
                                   sender->addLog(event);
                               }
                           })
                           * 1000.0 / kEvents);
    }
    std::printf("addLog (queue full, bound applied): %.1f ns per event\n", median(queueing));

    // Taken once after the queueing passes, so each sample below builds its body from the same
    // lines.
    const ServiceLogSender::Snapshot snapshot(sender->pendingLogs().begin(), sender->pendingLogs().end());
    std::vector<double> building;
    qsizetype bodySize = 0;
    for (int s = 0; s < samples; ++s) {
        // Building the JSON and encoding it are timed together. The size leaves the lambda through
        // `bodySize`, which keeps the value of the last sample for the printout.
        building.push_back(microseconds([&] { bodySize = JsonText::dumpUtf8(sender->getBody(snapshot)).size(); }));
    }
    std::printf("push body of %zu lines: %.0f us, %.1f KiB\n", snapshot.size(), median(building), bodySize / 1024.0);

    // Kept apart from the samples, since a median over them would hide a costlier first call.
    const double firstTrace = microseconds([] { StackTrace::current(); });
    std::vector<double> tracing;
    for (int s = 0; s < samples; ++s) {
        tracing.push_back(microseconds([] { StackTrace::current(); }));
    }
    std::printf("catch-site stack trace (addresses, on the UI thread): first %.0f us, then %.0f us\n", firstTrace,
                median(tracing));

    // Naming the frames, as the symbolizer's worker does: the first call loads the debug
    // information of that thread.
    const QList<StackFrame> addresses = StackTrace::current();
    // `waitForFinished` blocks until the names are there, so the figure includes handing the work
    // to the worker and waking up again. The addresses were captured beforehand and are the same
    // for each call.
    const double firstNaming = microseconds([&] { Symbolizer::symbolize(addresses).waitForFinished(); });
    std::vector<double> naming;
    for (int s = 0; s < samples; ++s) {
        naming.push_back(microseconds([&] { Symbolizer::symbolize(addresses).waitForFinished(); }));
    }
    std::printf("naming %lld frames (worker thread): first %.0f us, then %.0f us\n",
                static_cast<long long>(addresses.size()), firstNaming, median(naming));

    // Captured and named once outside the timed part, so the envelope figure holds neither cost.
    const ReportedException exception{QStringLiteral("JsonDecodeError"), QStringLiteral("order.orderItems[2]: expected string"),
                                      StackTrace::symbolize(StackTrace::current())};
    SentryOptions options;
    options.release = QStringLiteral("guest-screen@1.0.0");
    std::vector<double> enveloping;
    for (int s = 0; s < samples; ++s) {
        // `complete` works on the event it is given, so each sample starts from a new one, and it
        // has to run before `envelope` writes the event out.
        enveloping.push_back(microseconds([&] {
            Json event = SentryEventBuilder::exceptionEvent(exception, Clock::current().nowPoint(), {});
            SentryEventBuilder::complete(event, options);
            SentryEventBuilder::envelope(event, Clock::current().nowPoint());
        }));
    }
    std::printf("Sentry envelope of one exception (%lld frames): %.0f us\n", static_cast<long long>(exception.stackTrace.size()),
                median(enveloping));
    return 0;
}
