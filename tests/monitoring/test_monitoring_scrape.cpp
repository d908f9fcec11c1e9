// The monitoring kit against the real thing: a Prometheus server on loopback scrapes the running
// program's health pages with the kit's rules loaded, and its API answers for the screen's
// metrics, the rules and every query of the Grafana dashboard.

#include "../app/program_run.h"
#include "http_exchange.h"
#include "test_main.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTcpServer>
#include <QUrlQuery>
#include <QtTest>

#include <functional>

namespace {

// Fixed at compile time; both the rules file and the dashboard are taken from under this folder.
const QString kMonitoring = QStringLiteral(GUEST_SCREEN_MONITORING_DIR);

// Port 0 lets the system pick an unused port. The socket closes when `server` goes out of scope,
// so the process started next can bind the number. If listening fails, the result is 0.
quint16 freePort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

// Asks `done` every 200 ms, for at most a minute of real time.
bool waitFor(const std::function<bool()> &done)
{
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 60000) {
        if (done()) {
            return true;
        }
        // qWait keeps the event loop running, so the child processes' output and state changes are
        // handled between two attempts.
        QTest::qWait(200);
    }
    // One last attempt after the deadline: a condition that came true during the final sleep still
    // counts.
    return done();
}

// Reads the first series only. An empty result gives an empty string, so the caller's comparison
// fails with a readable message.
QString labelOf(const QJsonArray &result, const QString &name)
{
    return result.isEmpty() ? QString() : result.first().toObject().value("metric").toObject().value(name).toString();
}

// The sample's value, as the API writes it ("0", "1.7e9").
QString valueOf(const QJsonArray &result)
{
    // An instant query's sample is a pair of timestamp and value, the value written as a string;
    // hence index 1 and text comparisons such as "0".
    return result.isEmpty() ? QString() : result.first().toObject().value("value").toArray().at(1).toString();
}

} // namespace

class TestMonitoringScrape : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failure here makes QtTest skip the test itself, so a machine without the server
        // reports this message instead of a failed start.
        QVERIFY2(!QStandardPaths::findExecutable("prometheus").isEmpty(),
                 "prometheus is missing (scripts/setup installs it)");
    }

    // QtTest calls this after the test function even when a QVERIFY left it early, so a failed
    // check does not leave the server running. It gets 20 seconds to shut down by itself before it
    // is killed.
    void cleanup()
    {
        if (m_prometheus.state() == QProcess::Running) {
            m_prometheus.terminate();
            if (!m_prometheus.waitForFinished(20000)) {
                m_prometheus.kill();
                m_prometheus.waitForFinished();
            }
        }
    }

    void prometheusScrapesTheScreen()
    {
        ProgramRun screen;
        const quint16 healthPort = freePort();
        screen.environment().insert("GUEST_SCREEN_HEALTH_PORT", QString::number(healthPort));
        QVERIFY(screen.launch({"--windowed", "--config=" + screen.writeFile("empty.conf", {})}));

        const quint16 webPort = freePort();
        // Prometheus scrapes and evaluates once a minute by default, as long as waitFor's whole
        // limit; one second leaves room for many rounds. %1 is the kit's folder, %2 the health
        // port.
        const QString config = screen.writeFile(
            "prometheus.yml",
            QStringLiteral("global:\n  scrape_interval: 1s\n  evaluation_interval: 1s\n"
                           "rule_files:\n  - %1/prometheus/guest-screen.rules.yml\n"
                           "scrape_configs:\n  - job_name: guest-screen\n    static_configs:\n"
                           "      - targets: ['127.0.0.1:%2']\n")
                .arg(kMonitoring)
                .arg(healthPort)
                .toUtf8());
        // Must be set before the first get() or query(), which put it in front of their paths.
        m_api = QStringLiteral("http://127.0.0.1:%1").arg(webPort);
        // Prometheus logs to standard error; merging the channels lets readAll() below show that
        // log when the server does not become ready.
        m_prometheus.setProcessChannelMode(QProcess::MergedChannels);
        m_prometheus.start("prometheus", {"--config.file=" + config, "--storage.tsdb.path=" + screen.dir() + "/tsdb",
                                          QStringLiteral("--web.listen-address=127.0.0.1:%1").arg(webPort)});
        QVERIFY(m_prometheus.waitForStarted());
        QVERIFY2(waitFor([&] { return get("/-/ready").status == 200; }), m_prometheus.readAll().constData());

        // The screen's own metrics, as the server stored them from its scrapes.
        const QString instance = QStringLiteral("127.0.0.1:%1").arg(healthPort);
        QJsonArray result;
        // The lambda stores each answer in `result`, so the non-empty one that ends the wait is
        // the one checked below.
        QVERIFY2(waitFor([&] { return !(result = query("guest_screen_consumer_open")).isEmpty(); }), qPrintable(screen.err()));
        QCOMPARE(labelOf(result, "instance"), instance);
        QCOMPARE(labelOf(result, "job"), QStringLiteral("guest-screen"));
        // No backend is configured: the screen does not listen.
        QCOMPARE(valueOf(result), QStringLiteral("0"));
        // In PromQL `== 1` filters series instead of giving true or false, so the size counts the
        // targets whose last scrape succeeded.
        QCOMPARE(query("up{job=\"guest-screen\"} == 1").size(), 1);
        const QJsonArray build = query("guest_screen_build_info");
        QCOMPARE(build.size(), 1);
        QVERIFY(labelOf(build, "version").startsWith(QStringLiteral(GUEST_SCREEN_VERSION)));
        QCOMPARE(valueOf(query("guest_screen_last_context_timestamp_seconds")), QStringLiteral("0"));
        // 1.6e9 seconds after the epoch falls in September 2020, so a real start time passes and a
        // running time in seconds would not.
        QVERIFY(valueOf(query("process_start_time_seconds")).toDouble() > 1.6e9);

        // The kit's rules are loaded and evaluate without error.
        QVERIFY(waitFor([&] {
            // A rule's health is "unknown" until its first evaluation, so anything but "ok" means
            // asking again.
            const QJsonArray groups = QJsonDocument::fromJson(get("/api/v1/rules").body)["data"]["groups"].toArray();
            int evaluated = 0;
            for (const auto &group : groups) {
                for (const auto &rule : group.toObject().value("rules").toArray()) {
                    if (rule.toObject().value("health").toString() != QLatin1String("ok")) {
                        return false;
                    }
                    ++evaluated;
                }
            }
            // Without a minimum, an empty rule list would pass as having no failures.
            return evaluated >= 10;
        }));
        // The fleet count takes the screen in once a rule evaluation follows a scrape.
        QVERIFY(waitFor([&] { return valueOf(query("guest_screen:screens_up:count")) == QLatin1String("1"); }));

        // Every query of the dashboard is one the server takes.
        QFile dashboard(kMonitoring + "/grafana/guest-screen-fleet.json");
        QVERIFY(dashboard.open(QIODevice::ReadOnly));
        const QJsonDocument document = QJsonDocument::fromJson(dashboard.readAll());
        QVERIFY(document.isObject());
        int queries = 0;
        for (const auto &panelValue : document["panels"].toArray()) {
            const QJsonObject panel = panelValue.toObject();
            for (const auto &target : panel.value("targets").toArray()) {
                // `$instance` is a dashboard variable that Grafana fills in before it sends a
                // query. The server does not know it, so it becomes a pattern that matches every
                // instance.
                const QString expr = target.toObject().value("expr").toString().replace("$instance", ".*");
                const HttpAnswer answer = get("/api/v1/query?" + encoded(expr));
                // A query that does not parse is answered with an error status, while one that
                // finds no series still gives 200: this checks the expression, not that it has
                // data.
                QVERIFY2(answer.status == 200, qPrintable(panel.value("title").toString() + ": " + answer.body));
                ++queries;
            }
        }
        QVERIFY(queries >= 10);
        screen.stop();
        QCOMPARE(screen.exitStatus(), 0);
    }

private:
    static QString encoded(const QString &expr)
    {
        QUrlQuery query;
        query.addQueryItem("query", expr);
        return query.toString(QUrl::FullyEncoded);
    }

    // A request that throws becomes an empty answer, so waitFor can poll a server that is not
    // listening yet.
    HttpAnswer get(const QString &path) const
    {
        try {
            return httpRequest("GET", QUrl(m_api + path));
        } catch (const std::exception &) {
            return {};
        }
    }

    // A failed request, a body that is not JSON and a query without series all end as an empty
    // array; callers that need to tell them apart use get().
    QJsonArray query(const QString &expr) const
    {
        const HttpAnswer answer = get("/api/v1/query?" + encoded(expr));
        return QJsonDocument::fromJson(answer.body)["data"]["result"].toArray();
    }

    // A member rather than a local of the test, so that cleanup() can still reach it after an
    // early return.
    QProcess m_prometheus;
    QString m_api;
};

GS_TEST_GUILESS_MAIN(TestMonitoringScrape)
#include "test_monitoring_scrape.moc"
