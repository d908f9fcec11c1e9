/*
 * Turns one health snapshot into the text of a metrics page. Each call fills a fresh Prometheus
 * registry, mostly through the two helpers, and then serialises what the registry collects.
 * Nothing outlives the call, so the running totals live in the snapshot and not in the Prometheus
 * counters. A reading the snapshot does not have is either written as 0 or left out of the page,
 * depending on the metric.
 */
#include "core/services/health/health_metrics.h"

#include <prometheus/counter.h>
#include <prometheus/gauge.h>
#include <prometheus/registry.h>
#include <prometheus/text_serializer.h>

namespace {

void addCounter(prometheus::Registry &registry, const char *name, const char *help, qint64 total)
{
    // A Prometheus counter cannot be set, only raised, so a new one, which starts at 0, is raised
    // once by the whole total: 42 messages give a sample of 42. Call this once per name in a
    // registry.
    prometheus::BuildCounter().Name(name).Help(help).Register(registry).Add({}).Increment(double(total));
}

// Without labels the family gets a single unlabelled sample.
void addGauge(prometheus::Registry &registry, const char *name, const char *help, double value,
              const std::map<std::string, std::string> &labels = {})
{
    prometheus::BuildGauge().Name(name).Help(help).Register(registry).Add(labels).Set(value);
}

} // namespace

QByteArray HealthMetrics::text(const HealthSnapshot &snapshot)
{
    // A registry per page: every value is read from the snapshot, counters included.
    prometheus::Registry registry;
    const auto &totals = snapshot.totals;

    auto &link = prometheus::BuildGauge()
                     .Name("guest_screen_link_state")
                     .Help("The terminal link: 1 for the state it is in (listening, rebuilding, down)")
                     .Register(registry);
    // Must name each value of Link: a state missing here would leave all samples at 0 while the
    // link is in it.
    const std::pair<HealthSnapshot::Link, const char *> states[] = {{HealthSnapshot::Link::Listening, "listening"},
                                                                    {HealthSnapshot::Link::Rebuilding, "rebuilding"},
                                                                    {HealthSnapshot::Link::Down, "down"}};
    // One sample per state, so a change of state shows as values and not as series that come and
    // go. While rebuilding, the page has listening 0, rebuilding 1 and down 0.
    for (const auto &[state, name] : states) {
        link.Add({{"state", name}}).Set(snapshot.link == state ? 1 : 0);
    }
    // Present from the start: 0 until the first context (time() - it is then the age).
    addGauge(registry, "guest_screen_last_context_timestamp_seconds",
             "When the last display context was applied, in seconds since the epoch; 0 before the first",
             snapshot.lastContextTimestamp.value_or(0));
    addGauge(registry, "guest_screen_consumer_open", "1 while a consumer is open on the screen's queue",
             snapshot.consumerOpen ? 1 : 0);
    // Left out before the first renewal, because an age of 0 would read as a subscription renewed
    // just now.
    if (snapshot.subscriptionAgeSeconds) {
        addGauge(registry, "guest_screen_subscription_age_seconds", "Seconds since the subscription was last renewed",
                 *snapshot.subscriptionAgeSeconds);
    }
    addCounter(registry, "guest_screen_messages_total", "Broker messages received", totals.rabbitMessages);
    addCounter(registry, "guest_screen_contexts_applied_total", "Display contexts applied", totals.contextUpdates);
    addCounter(registry, "guest_screen_decode_errors_total", "Broker messages that could not be decoded",
               totals.rabbitDecodeErrors);
    addCounter(registry, "guest_screen_messages_ignored_total", "Broker messages ignored (another screen, too old)",
               totals.rabbitIgnored);
    addCounter(registry, "guest_screen_broker_connects_total", "Consumers opened at the broker", totals.rabbitConnects);
    addCounter(registry, "guest_screen_broker_disconnects_total", "Consumers lost or closed", totals.rabbitDisconnects);
    addCounter(registry, "guest_screen_broker_errors_total", "Broker errors", totals.rabbitErrors);
    addCounter(registry, "guest_screen_subscribes_total", "Subscriptions renewed at the backend", totals.subscribeSuccesses);
    addCounter(registry, "guest_screen_subscribe_errors_total", "Subscriptions that failed", totals.subscribeErrors);
    addCounter(registry, "guest_screen_reconnects_total", "Link rebuilds scheduled", totals.reconnectsScheduled);
    addCounter(registry, "guest_screen_reconnect_failures_total", "Link rebuilds that failed", totals.reconnectFailures);
    addGauge(registry, "guest_screen_uptime_seconds", "Seconds since the program started", snapshot.uptimeSeconds);
    addGauge(registry, "process_start_time_seconds", "Start time of the process since the epoch in seconds",
             snapshot.processStartSeconds);
    // No sample rather than a 0 that would look like a measurement.
    if (snapshot.residentBytes) {
        addGauge(registry, "process_resident_memory_bytes", "Resident memory in bytes", double(*snapshot.residentBytes));
    }
    // The value is a constant 1; the information is in the label, since a sample's value can only
    // be a number.
    addGauge(registry, "guest_screen_build_info", "The program's version", 1,
             {{"version", snapshot.version.toStdString()}});

    // Collect reads the values as they are now, so it has to come after the last metric is added.
    const std::string text = prometheus::TextSerializer().Serialize(registry.Collect());
    return QByteArray::fromStdString(text);
}
