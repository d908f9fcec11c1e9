/*
 * Serves two local HTTP pages whose content is computed from the sources on each request, so
 * nothing has to be pushed here when the state changes. start() leads to listen(), which either
 * keeps the bound server or arms a timer that calls listen() again. onDispose() ends both paths
 * for good.
 */
#include "core/services/health/health_endpoint.h"

#include "core/services/health/health_metrics.h"
#include "core/services/health/healthz_verdict.h"
#include "core/services/service_rabbit.h"
#include "core/services/service_reconnect_manager.h"
#include "core/services/service_terminals.h"
#include "support/logger/logger_extension.h"
#include "support/time/clock.h"
#include "support/utils/process_memory.h"
#include "support/utils/process_start.h"

#include <QHostAddress>
#include <QHttpServer>
#include <QHttpServerResponse>

// The construction time is kept as a fallback: for the outage start while no loss is recorded, and
// for the uptime when the process start is unknown.
HealthEndpoint::HealthEndpoint(quint16 port, Sources sources)
    : m_port(port), m_sources(std::move(sources)), m_startedAt(Clock::current().localNow())
{
}

HealthEndpoint::~HealthEndpoint() = default;

void HealthEndpoint::start()
{
    // Once: listening, or waiting for the next try.
    if (m_isDisposed || m_server || m_retry.isActive()) {
        return;
    }
    listen();
}

void HealthEndpoint::listen()
{
    // The server stays local until the port is bound, so a failed attempt destroys it with its
    // routes and m_server stays null.
    auto server = std::make_unique<QHttpServer>();
    const auto readMethods = QHttpServerRequest::Method::Get | QHttpServerRequest::Method::Head;
    server->route(QStringLiteral("/metrics"), readMethods, [this] {
        return QHttpServerResponse(HealthMetrics::kContentType, HealthMetrics::text(snapshot()));
    });
    server->route(QStringLiteral("/healthz"), readMethods, [this] {
        const bool ok = healthy();
        return QHttpServerResponse("text/plain; charset=utf-8", ok ? QByteArrayLiteral("ok\n") : QByteArrayLiteral("unavailable\n"),
                                   ok ? QHttpServerResponse::StatusCode::Ok : QHttpServerResponse::StatusCode::ServiceUnavailable);
    });
    // Any other method on the pages: 405 with the methods they take.
    for (const QString &page : {QStringLiteral("/metrics"), QStringLiteral("/healthz")}) {
        // Masking the read methods out leaves GET and HEAD to the routes above.
        server->route(page, QHttpServerRequest::Methods(QHttpServerRequest::Method::AnyKnown) & ~readMethods, [] {
            QHttpServerResponse response("text/plain; charset=utf-8", QByteArrayLiteral("method not allowed\n"),
                                         QHttpServerResponse::StatusCode::MethodNotAllowed);
            response.setHeader("Allow", "GET, HEAD");
            return response;
        });
    }
    // Returns 0 on failure, otherwise the port really bound, which differs from m_port when that
    // is 0.
    const quint16 port = server->listen(QHostAddress::LocalHost, m_port);
    if (port == 0) {
        logE(QStringLiteral("Health endpoint: port %1 on 127.0.0.1 cannot be had, next try in %2 s")
                 .arg(m_port)
                 .arg(kRetryInterval.count()));
        // Fires once, and each failed attempt arms it anew. While it waits, start() does nothing.
        m_retry.startOnce(kRetryInterval, [this] { listen(); });
        return;
    }
    m_server = std::move(server);
    m_listeningPort = port;
    logI(QStringLiteral("Health endpoint: http://127.0.0.1:%1/metrics and /healthz").arg(port));
}

void HealthEndpoint::onDispose()
{
    // Set for good, so a later start() returns without listening.
    m_isDisposed = true;
    m_retry.cancel();
    m_server.reset();
    m_listeningPort = 0;
}

bool HealthEndpoint::isRebuilding() const
{
    // Either one is enough: a consumer that is starting counts as rebuilding even while the
    // reconnect manager is idle.
    return !m_sources.reconnectManager->isIdle() || m_sources.rabbit->isStarting();
}

QDateTime HealthEndpoint::downSince() const
{
    const auto &lost = m_sources.health->lostAt();
    // Without a recorded loss, the time counts from this object's construction, so a link that
    // never came up also has a start of its outage.
    return lost ? *lost : m_startedAt;
}

HealthSnapshot HealthEndpoint::snapshot() const
{
    const QDateTime now = Clock::current().localNow();
    HealthSnapshot snapshot;
    snapshot.totals = m_sources.health->totals();
    // An open consumer takes precedence over a rebuild in progress. When neither holds, the link
    // keeps the snapshot's default.
    if (m_sources.rabbit->hasOpenConsumer()) {
        snapshot.link = HealthSnapshot::Link::Listening;
    } else if (isRebuilding()) {
        snapshot.link = HealthSnapshot::Link::Rebuilding;
    }
    snapshot.consumerOpen = m_sources.rabbit->hasOpenConsumer();
    if (const auto &applied = m_sources.health->lastContextUpdatedAt()) {
        // Milliseconds become fractional seconds: 1500 gives 1.5.
        snapshot.lastContextTimestamp = double(applied->toMSecsSinceEpoch()) / 1000.0;
    }
    // Without terminals or a subscription time, the age keeps its default.
    if (m_sources.terminals) {
        if (const auto &subscribed = m_sources.terminals->subscribedAt()) {
            snapshot.subscriptionAgeSeconds = double(subscribed->msecsTo(now)) / 1000.0;
        }
    }
    const auto sinceStart = sinceProcessStart();
    // The process's own start is preferred over the construction time, which comes later.
    const qint64 upMs = sinceStart ? qint64(sinceStart->count()) : m_startedAt.msecsTo(now);
    snapshot.uptimeSeconds = double(upMs) / 1000.0;
    // Derived from the same upMs, so start plus uptime equals now: at 1000000 ms with 90500 ms up,
    // the start is 909.5 and the uptime 90.5.
    snapshot.processStartSeconds = double(now.toMSecsSinceEpoch() - upMs) / 1000.0;
    snapshot.residentBytes = residentMemoryBytes();
    snapshot.version = m_sources.version;
    return snapshot;
}

bool HealthEndpoint::healthy() const
{
    return HealthzVerdict::healthy(m_sources.rabbit->hasOpenConsumer(), isRebuilding(), downSince(),
                                   Clock::current().localNow());
}
