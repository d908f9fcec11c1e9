// The health pages served over HTTP while the real link runs: real broker, backend fakes on
// loopback, the program's timers on the virtual clock.

#include "core/services/health/health_endpoint.h"
#include "core/services/service_connection_health.h"
#include "core/services/service_rabbit.h"
#include "core/services/service_reconnect_manager.h"
#include "clock_driver.h"
#include "http_exchange.h"
#include "link_steps.h"
#include "link_world.h"
#include "test_broker.h"
#include "test_support.h"
#include "test_main.h"

#include <QTcpServer>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Sends one request to the endpoint on loopback. The method is a parameter so that the same helper
// can also try the refused ones.
HttpAnswer fetch(quint16 port, const QString &path, const QByteArray &method = "GET")
{
    return httpRequest(method, QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port).arg(path)));
}

// Compares whole lines, so a sample expected to end in 1 is not satisfied by one ending in 10, as
// a plain substring search would be.
bool hasLine(const HttpAnswer &page, const QString &line)
{
    return QString::fromUtf8(page.body).split(QLatin1Char('\n')).contains(line);
}

} // namespace

class TestHealthEndpoint : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Set before any test builds its LinkWorld, as initTestCase() runs once ahead of the test
        // functions. If the broker check below fails, Qt Test runs none of them.
        qputenv("GUEST_SCREEN_KEYCHAIN", "off");
        QVERIFY2(TestBroker::port() > 0, "the test broker is not running");
    }

    void pagesFollowTheLink()
    {
        TestEnvironment env;
        LinkWorld world;
        // Port 0 leaves the choice to the system, which avoids clashes between runs; the real
        // number is read back after start(). The endpoint is declared after the world and so goes
        // away before the services it reports on.
        HealthEndpoint endpoint(0, {world.health(), world.rabbit(), world.reconnectManager(), QStringLiteral("1.2.3.45"),
                                 world.serviceTerminals()});
        endpoint.start();
        QVERIFY(endpoint.isListening());
        const quint16 port = endpoint.port();

        // Not listening yet and nothing rebuilds: unavailable.
        QCOMPARE(fetch(port, QStringLiteral("/healthz")).status, 503);

        QVERIFY(bringUp(env, world));
        // One context is brought to the screen here, and the totals of 1 for messages and applied
        // contexts below depend on it being exactly one.
        QVERIFY(showsNext(env, world, QStringLiteral("1")));
        const HttpAnswer healthz = fetch(port, QStringLiteral("/healthz"));
        QCOMPARE(healthz.status, 200);
        QCOMPARE(healthz.body, QByteArray("ok\n"));
        const HttpAnswer metrics = fetch(port, QStringLiteral("/metrics"));
        QCOMPARE(metrics.status, 200);
        QCOMPARE(metrics.header("Content-Type"), QByteArray("text/plain; version=0.0.4; charset=utf-8"));
        QVERIFY2(hasLine(metrics, QStringLiteral("guest_screen_link_state{state=\"listening\"} 1")), metrics.body.constData());
        QVERIFY(hasLine(metrics, QStringLiteral("guest_screen_contexts_applied_total 1")));
        QVERIFY(hasLine(metrics, QStringLiteral("guest_screen_messages_total 1")));
        QVERIFY(hasLine(metrics, QStringLiteral("guest_screen_decode_errors_total 0")));
        QVERIFY(hasLine(metrics, QStringLiteral("guest_screen_build_info{version=\"1.2.3.45\"} 1")));
        // The leading newline ties the match to the start of a line. The value varies, so only its
        // first digit is compared; the checks for age, uptime and memory below look for the name
        // alone.
        QVERIFY(metrics.body.contains(QByteArrayLiteral("\nguest_screen_last_context_timestamp_seconds 1")));
        QVERIFY(hasLine(metrics, QStringLiteral("guest_screen_consumer_open 1")));
        QVERIFY(metrics.body.contains(QByteArrayLiteral("\nguest_screen_subscription_age_seconds ")));
        QVERIFY(metrics.body.contains(QByteArrayLiteral("\nprocess_start_time_seconds ")));
        QVERIFY(metrics.body.contains(QByteArrayLiteral("\nguest_screen_uptime_seconds ")));
        QVERIFY(metrics.body.contains(QByteArrayLiteral("\nprocess_resident_memory_bytes ")));
        // No secret of the link, such as the access token.
        QVERIFY(!world.token.currentToken().isEmpty());
        QVERIFY(!metrics.body.contains(world.token.currentToken().toUtf8()));

        // Only the two pages, and only to read.
        QCOMPARE(fetch(port, QStringLiteral("/")).status, 404);
        // Paths must match exactly: a longer path that begins with a known page is still a 404.
        QCOMPARE(fetch(port, QStringLiteral("/metrics/x")).status, 404);
        // A known page with a writing method gives 405, not 404. HEAD counts as reading and is
        // answered like GET.
        QCOMPARE(fetch(port, QStringLiteral("/healthz"), "POST").status, 405);
        QCOMPARE(fetch(port, QStringLiteral("/metrics"), "PUT").status, 405);
        QCOMPARE(fetch(port, QStringLiteral("/metrics"), "DELETE").status, 405);
        QCOMPARE(fetch(port, QStringLiteral("/healthz"), "HEAD").status, 200);

        // The link is lost and the backend is down: healthy while the rebuild is young, not once
        // no consumer has been open for a minute.
        world.terminals.setOutage(500);
        // The outage is already in force when the connections are cut, so the rebuild cannot
        // succeed before the test has seen the link down.
        TestBroker::closeAllConnections();
        QVERIFY(driveUntil(env.clock(), [&] { return !world.rabbit()->hasOpenConsumer(); }, 30s));
        // Taken once the consumer is seen closed, so it is never earlier than the loss itself, and
        // a minute counted from here is a full minute without a consumer.
        const QDateTime lostAt = env.clock().now();
        // Having no consumer is not enough for the next check: with no rebuild under way the page
        // would answer 503, as it did before the link came up.
        QVERIFY(driveUntil(env.clock(), [&] { return !world.reconnectManager()->isIdle(); }, 30s));
        QCOMPARE(fetch(port, QStringLiteral("/healthz")).status, 200);
        QVERIFY(hasLine(fetch(port, QStringLiteral("/metrics")), QStringLiteral("guest_screen_link_state{state=\"rebuilding\"} 1")));
        // secsTo() drops fractions of a second, so more than 60 means at least 61 s have passed,
        // clearly beyond the limit.
        QVERIFY(driveUntil(env.clock(), [&] { return lostAt.secsTo(env.clock().now()) > 60; }, 10min));
        // Confirms that the link did not come back during the wait; otherwise the 503 expected
        // next would have no cause.
        QVERIFY(!world.rabbit()->hasOpenConsumer());
        const HttpAnswer down = fetch(port, QStringLiteral("/healthz"));
        QCOMPARE(down.status, 503);
        QCOMPARE(down.body, QByteArray("unavailable\n"));
        QVERIFY(fetch(port, QStringLiteral("/metrics")).body.contains(QByteArrayLiteral("guest_screen_reconnect_failures_total ")));

        // The backend is back: the rebuild succeeds and the screen is healthy again.
        world.terminals.setOutage(std::nullopt);
        // Nothing but the outage is lifted: the reconnect manager has to get there by its own
        // timers while the clock is driven on.
        QVERIFY(driveUntil(env.clock(), [&] { return world.rabbit()->hasOpenConsumer(); }, 10min));
        QCOMPARE(fetch(port, QStringLiteral("/healthz")).status, 200);
    }

    // A port that is taken: the endpoint says so and takes it once it is free.
    void aTakenPortIsTriedAgain()
    {
        TestEnvironment env;
        LinkWorld world(false);
        QTcpServer squatter;
        // The system picks a free port, and this server holds it until close(), so the endpoint's
        // first attempt is certain to find it taken.
        QVERIFY(squatter.listen(QHostAddress::LocalHost, 0));
        const quint16 port = squatter.serverPort();
        HealthEndpoint endpoint(port, {world.health(), world.rabbit(), world.reconnectManager(), QStringLiteral("1")});
        endpoint.start();
        QVERIFY(!endpoint.isListening());
        QVERIFY(env.log().contains(QStringLiteral("Health endpoint: port %1 on 127.0.0.1 cannot be had, next try in 60 s").arg(port)));

        squatter.close();
        // One second past the 60 s announced in the log, so the retry is due within this span.
        driveFor(env.clock(), 61s);
        QVERIFY(endpoint.isListening());
        QCOMPARE(endpoint.port(), port);
        // This test never brings the link up, so 503 is the right answer; that there is an answer
        // at all shows the port is being served.
        QCOMPARE(fetch(port, QStringLiteral("/healthz")).status, 503);
        // Disposal itself must close the listener, without waiting for the destructor.
        endpoint.onDispose();
        QVERIFY(!endpoint.isListening());
    }
};

GS_TEST_MAIN(TestHealthEndpoint)
#include "test_health_endpoint.moc"
