/*
 * Runs a fleet of guest screens as separate processes against one simulator and measures
 * publish-to-applied latency, recovery after a broker fault, memory and CPU. The programs log to
 * files in the run's temporary folder, and the timings come mostly from parsing those logs, so the
 * code depends on the exact wording and time format of the lines. start() has to succeed first:
 * broker port, relay, simulator and screens build on each other in that order. Then publishNext()
 * plays a step and remembers which stretch of the simulator's log it filled, and
 * publishToApplied() and measure() look up the published contexts in that stretch.
 */
#include "fleet_run.h"

#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QMap>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

#include "support/json/json.h"

#include <algorithm>
#include <unistd.h>

namespace {

// The capture stops at three fraction digits because logTime() parses exactly that form; the
// trailing digits of a finer clock are matched outside the group and dropped.
const QString kTime = QStringLiteral("(\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\.\\d{3})\\d*");

// Waits in a local event loop rather than sleeping, so this thread's events, such as the end of a
// child process, are still handled meanwhile.
void pause(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// A file that cannot be opened reads as empty text, which lets the polling callers treat "not
// written yet" and "nothing in it" alike.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Wall clock rather than a monotonic one, because the values are compared with timestamps that
// other processes wrote to their logs.
qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// A log line's local time, to the millisecond since the epoch.
qint64 logTime(const QString &text)
{
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toMSecsSinceEpoch();
}

// A UTC creation time as the simulator ("2027-01-04T05:39:30.123456Z") or the screen
// ("2027-01-04 05:39:30.123Z") writes it, to the millisecond since the epoch.
qint64 utcTime(QString text)
{
    // Cutting at 23 characters brings both forms to the same text: "2027-01-04T05:39:30.123456Z"
    // and "2027-01-04 05:39:30.123Z" both become "2027-01-04 05:39:30.123". The microseconds are
    // truncated, not rounded, so the two sides can be compared for equality.
    text = text.left(23).replace(QLatin1Char('T'), QLatin1Char(' '));
    QDateTime time = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    // The parsed time counts as local until here. This relabels the same clock reading as UTC
    // without shifting it; without it the result would be off by the machine's zone offset.
    time.setTimeSpec(Qt::UTC);
    return time.toMSecsSinceEpoch();
}

// Blocks until the request is finished and gives the body. A network error, an HTTP error status
// and a timeout all give an empty body, so callers that test for emptiness also take a successful
// but empty answer for a failure.
QByteArray send(const QByteArray &method, const QUrl &url)
{
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setTransferTimeout(10000);
    QNetworkReply *reply = method == "POST" ? network.post(request, QByteArray()) : network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    reply->deleteLater();
    return body;
}

// Asks the process to end and kills it only when it is still there after 10 s. For a process that
// was already asked, the wait is what matters.
void stop(QProcess &process)
{
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }
}

// The highest count in one second of `times` (ms) within [from, until], and their number.
QPair<int, int> peakPerSecond(const QList<qint64> &times, qint64 from, qint64 until)
{
    // The buckets are whole clock seconds, not a sliding window: times 1900, 1950 and 2010 fall
    // into seconds 1, 1 and 2, giving a peak of 2 and a total of 3.
    QMap<qint64, int> perSecond;
    int total = 0;
    for (qint64 time : times) {
        if (time >= from && time <= until) {
            ++perSecond[time / 1000];
            ++total;
        }
    }
    int peak = 0;
    for (int count : perSecond) {
        peak = std::max(peak, count);
    }
    return {peak, total};
}

} // namespace

FleetRun::FleetRun(Options options) : m_options(std::move(options))
{
    // The logs of every program of the run stay for a look afterwards when asked for.
    if (qEnvironmentVariableIsSet("GUEST_SCREEN_FLEET_KEEP")) {
        m_dir.setAutoRemove(false);
        qInfo("fleet run in %s", qPrintable(m_dir.path()));
    }
    // Made anew for each run and given to both the simulator and the screens, which have to agree
    // on it.
    m_servicePassword = QString::number(QRandomGenerator::global()->generate64(), 36);
}

// The body runs before the members are destroyed, so the relay and the temporary folder still
// exist while the programs shut down.
FleetRun::~FleetRun()
{
    // All at once: a hundred screens one after the other take long.
    for (const auto &screen : m_screens) {
        if (screen->state() != QProcess::NotRunning) {
            screen->terminate();
        }
    }
    for (const auto &screen : m_screens) {
        stop(*screen);
    }
    if (m_simulator) {
        stop(*m_simulator);
    }
}

// Returns true once all screens are up and listening. On failure error text is left in m_error and
// the programs already started keep running until the destructor stops them.
bool FleetRun::start(int timeoutMs)
{
    // A missing or unreadable port file gives empty text, which converts to 0 and is reported as
    // no broker running.
    const int brokerPort = readText(m_options.brokerDir + QStringLiteral("/port")).trimmed().toInt();
    if (brokerPort <= 0) {
        m_error = QStringLiteral("no broker runs in ") + m_options.brokerDir;
        return false;
    }
    // The relay has to listen before the simulator starts, since its port goes on the simulator's
    // command line.
    m_relay = std::make_unique<CountingRelay>(quint16(brokerPort));
    if (m_relay->port() == 0) {
        m_error = QStringLiteral("the relay cannot listen");
        return false;
    }
    if (!startSimulator()) {
        return false;
    }
    // The gap between starts in whole milliseconds: 4 starts per second give 250. The lower bound
    // of 1 avoids a division by zero, and rates above 1000 give no gap. Starting a process takes
    // time too, so the real rate is somewhat lower.
    const int gapMs = 1000 / std::max(1, m_options.startsPerSecond);
    for (int index = 0; index < m_options.screens; ++index) {
        if (!startScreen(index)) {
            return false;
        }
        pause(gapMs);
    }
    // The timeout covers only the wait after the last start, not the staggered starts themselves.
    const QDeadlineTimer deadline(timeoutMs);
    while (true) {
        int subscribed = 0;
        int listening = 0;
        // Parsing with exceptions off turns an empty or broken answer into a value that is not an
        // object, so a failed request counts as zero subscriptions in this round and is tried
        // again in the next.
        const Json status = Json::parse(send("GET", QUrl(m_baseUrl + QStringLiteral("/simulator/status"))).toStdString(),
                                        nullptr, false);
        if (status.is_object() && status.contains("subscriptions")) {
            for (const Json &screen : status["subscriptions"]) {
                subscribed += screen.value("active", false) ? 1 : 0;
            }
        }
        for (int index = 0; index < m_options.screens; ++index) {
            listening += screenLog(index).contains(QStringLiteral("onConsumer Channel")) ? 1 : 0;
        }
        // Both sides must agree: the simulator lists the subscription as active, and the screen's
        // own log shows its consumer. Either alone could hold before a published context can reach
        // the screen.
        if (subscribed >= m_options.screens && listening >= m_options.screens) {
            return true;
        }
        // A screen that has ended cannot start listening any more, so the wait is given up at once
        // instead of at the deadline.
        if (deadline.hasExpired() || endedScreens() > 0) {
            m_error = QStringLiteral("%1 of %2 screens subscribed and %3 listening; %4 ended")
                          .arg(subscribed)
                          .arg(m_options.screens)
                          .arg(listening)
                          .arg(endedScreens());
            return false;
        }
        pause(1000);
    }
}

bool FleetRun::startSimulator()
{
    QDir().mkpath(path(QStringLiteral("state")));
    m_simulator = std::make_unique<QProcess>();
    m_simulator->setStandardOutputFile(path(QStringLiteral("simulator.out")));
    m_simulator->setStandardErrorFile(path(QStringLiteral("simulator.log")));
    // The broker port given here is the relay's, not the broker's own, so that connections to it
    // show up in the relay's counts, which measure() reports as broker attempts.
    m_simulator->start(QStringLiteral(POS_SIMULATOR_PROGRAM),
                       {QStringLiteral("--state-dir=") + path(QStringLiteral("state")),
                        QStringLiteral("--broker-port=%1").arg(m_relay->port()), QStringLiteral("--broker-user=guest"),
                        QStringLiteral("--broker-password=guest"), QStringLiteral("--service-password=") + m_servicePassword,
                        QStringLiteral("--settings-pin=2468"), QStringLiteral("--scenarios=" FLEET_SCENARIOS),
                        QStringLiteral("--token-lifetime=3600"), QStringLiteral("--loop=true"),
                        QStringLiteral("--plugin-terminals=%1").arg(m_options.screens)});
    const QString baseUrlFile = path(QStringLiteral("state/base_url"));
    const QDeadlineTimer deadline(30000);
    // The base URL file is the sign that the simulator is up. The loop also ends when the process
    // exits, so a failed start is reported with the end of its log without waiting the full 30 s.
    while (!QFile::exists(baseUrlFile) && !deadline.hasExpired() && m_simulator->state() != QProcess::NotRunning) {
        pause(20);
    }
    m_baseUrl = readText(baseUrlFile).trimmed();
    if (m_baseUrl.isEmpty()) {
        m_error = QStringLiteral("the simulator did not come up:\n") + simulatorLog().right(4000);
        return false;
    }
    // The fleet is driven step by step.
    if (send("POST", QUrl(m_baseUrl + QStringLiteral("/simulator/pause"))).isEmpty()) {
        m_error = QStringLiteral("the simulator's player cannot be paused");
        return false;
    }
    return true;
}

// Needs a running simulator, because the launch payload is read from its state folder. Each screen
// gets its own folder for settings, data and logs, so that the copies do not share files.
bool FleetRun::startScreen(int index)
{
    const QString dir = path(QStringLiteral("screen-%1").arg(index));
    QDir().mkpath(dir + QStringLiteral("/data"));
    // Payload files are numbered from 1 while screens count from 0: with several screens, screen 0
    // takes launch_payload_1.json. A single screen takes the file without a number.
    const QString payloadFile = m_options.screens > 1 ? QStringLiteral("state/launch_payload_%1.json").arg(index + 1)
                                                      : QStringLiteral("state/launch_payload.json");
    const QString payload = readText(path(payloadFile)).trimmed();
    if (payload.isEmpty()) {
        m_error = QStringLiteral("no launch payload ") + payloadFile;
        return false;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Offscreen platform and software rendering let many screens run without a display or a
    // graphics card.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
    environment.insert(QStringLiteral("GUEST_SCREEN_LOG_STDERR"), QStringLiteral("1"));
    environment.insert(QStringLiteral("GUEST_SCREEN_CONFIG"), dir + QStringLiteral("/guest-screen.conf"));
    environment.insert(QStringLiteral("GUEST_SCREEN_DATA_DIR"), dir + QStringLiteral("/data"));
    environment.insert(QStringLiteral("GUEST_SCREEN_KEYCHAIN"), QStringLiteral("off"));
    for (const char *name : {"AUTH", "TERMINALS", "PAYLOADS"}) {
        environment.insert(QStringLiteral("GUEST_SCREEN_%1_BASE_URL").arg(QLatin1String(name)), m_baseUrl);
    }
    environment.insert(QStringLiteral("GUEST_SCREEN_SERVICE_PASSWORD"), m_servicePassword);
    if (m_options.jitter) {
        // The environment is inherited from the test process, so the variable has to be removed
        // explicitly; otherwise one set outside would override the option.
        environment.remove(QStringLiteral("GUEST_SCREEN_BENCHMARK_NO_JITTER"));
    } else {
        environment.insert(QStringLiteral("GUEST_SCREEN_BENCHMARK_NO_JITTER"), QStringLiteral("1"));
    }
    auto screen = std::make_shared<QProcess>();
    screen->setProcessEnvironment(environment);
    screen->setStandardOutputFile(dir + QStringLiteral("/screen.out"));
    // screenLog() reads this file, and with it the terminal id, the listening check and the
    // applied times.
    screen->setStandardErrorFile(dir + QStringLiteral("/screen.log"));
    screen->start(QStringLiteral(GUEST_SCREEN_PROGRAM), {QStringLiteral("--windowed"), payload});
    if (!screen->waitForStarted(30000)) {
        m_error = QStringLiteral("guest screen %1 did not start: %2").arg(index).arg(screen->errorString());
        return false;
    }
    // Appended only after a successful start. As start() goes through the indexes in order and
    // stops at the first failure, the position in the list equals the screen's index.
    m_screens.append(screen);
    return true;
}

// Counts any end, whatever the exit code.
int FleetRun::endedScreens() const
{
    return int(std::count_if(m_screens.begin(), m_screens.end(),
                             [](const auto &screen) { return screen->state() == QProcess::NotRunning; }));
}

QString FleetRun::screenLog(int index) const
{
    return readText(path(QStringLiteral("screen-%1/screen.log").arg(index)));
}

QString FleetRun::simulatorLog() const
{
    return readText(path(QStringLiteral("simulator.log")));
}

// Read from the screen's log and then cached, so later calls need not read the file again. An
// empty result, before the screen has logged its id, is not cached and the next call looks again.
QString FleetRun::terminalId(int index) const
{
    if (const auto known = m_terminalIds.constFind(index); known != m_terminalIds.constEnd()) {
        return *known;
    }
    static const QRegularExpression pattern(QStringLiteral("terminalIdЛокальный\\[([^\\]]+)\\]"));
    const auto match = pattern.match(screenLog(index));
    if (!match.hasMatch()) {
        return QString();
    }
    m_terminalIds.insert(index, match.captured(1));
    return match.captured(1);
}

// True only when the script ended by itself within 120 s with exit code 0. Its standard input is
// the null device, so it cannot wait for input from the test's terminal.
bool FleetRun::ctl(const QStringList &arguments)
{
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(QStringLiteral(GUEST_SCREEN_BROKER_SCRIPT), QStringList{QStringLiteral("ctl"), m_options.brokerDir} + arguments);
    return process.waitForFinished(120000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Plays steps until one concerns a context and gives the time just before that request. Nothing is
// returned when a request fails, its log line does not appear within 5 s, or 12 steps pass without
// a context.
std::optional<qint64> FleetRun::publishNext()
{
    // A step that only changes the terminal settings carries no context: the next one is played.
    for (int step = 0; step < 12; ++step) {
        // An offset in characters of the decoded text, not in bytes of the file, so it is only
        // valid for strings from simulatorLog().
        const qsizetype from = simulatorLog().size();
        const qint64 at = nowMs();
        if (send("POST", QUrl(m_baseUrl + QStringLiteral("/simulator/next"))).isEmpty()) {
            return std::nullopt;
        }
        // The step's lines end with the control request's own.
        QString log;
        qsizetype until = -1;
        const QDeadlineTimer deadline(5000);
        while (until < 0 && !deadline.hasExpired()) {
            log = simulatorLog();
            until = log.indexOf(QStringLiteral("POST /simulator/next -> "), from);
            if (until < 0) {
                pause(20);
            }
        }
        if (until < 0) {
            return std::nullopt;
        }
        const QString lines = log.mid(from, until - from);
        // The second text says that there are no subscribed screens. It counts as a played context
        // too, which matters after a fault, when the screens may be cut off; publishedContexts()
        // can then be empty and the screens get the context by subscribing again.
        if (lines.contains(QStringLiteral("gs_update_context")) || lines.contains(QStringLiteral("подписанных экранов нет"))) {
            m_publishFrom = from;
            m_publishUntil = until;
            return at;
        }
    }
    return std::nullopt;
}

// Maps terminal id to creation time for the last step played. The id is the queue name without its
// "-guest-screen-app" ending; if a terminal occurs twice, the later line wins.
QHash<QString, qint64> FleetRun::publishedContexts() const
{
    static const QRegularExpression published(
        QStringLiteral("опубликовано в очередь\\[([^\\]]+)-guest-screen-app\\] gs_update_context createdAt\\[(\\S+)\\]"));
    QHash<QString, qint64> createdAt;
    const QString lines = simulatorLog().mid(m_publishFrom, m_publishUntil - m_publishFrom);
    for (auto it = published.globalMatch(lines); it.hasNext();) {
        const auto match = it.next();
        createdAt.insert(match.captured(1), utcTime(match.captured(2)));
    }
    return createdAt;
}

// When the screen applied the context created at `createdAt` from its queue (ms), if it did.
std::optional<qint64> FleetRun::appliedAt(int index, qint64 createdAt) const
{
    // Takes exactly 23 characters of the creation time, up to the milliseconds. The multiline
    // option lets the leading anchor match at each log line rather than only at the start of the
    // file.
    static const QRegularExpression applied(QStringLiteral("^") + kTime + QStringLiteral(" .*Применяем app context createdAt\\[([^\\]]{23})"),
                                            QRegularExpression::MultilineOption);
    for (auto it = applied.globalMatch(screenLog(index)); it.hasNext();) {
        const auto match = it.next();
        if (utcTime(match.captured(2)) == createdAt) {
            return logTime(match.captured(1));
        }
    }
    return std::nullopt;
}

// Gives one latency per screen that applied its context, in no particular order; screens that did
// not make it in time are simply absent, so callers should compare the count.
QList<qint64> FleetRun::publishToApplied(int timeoutMs)
{
    const QHash<QString, qint64> createdAt = publishedContexts();
    QHash<int, qint64> latencies;
    const QDeadlineTimer deadline(timeoutMs);
    do {
        for (int index = 0; index < m_options.screens; ++index) {
            const auto created = createdAt.constFind(terminalId(index));
            // A screen whose terminal id is still unknown has an empty id, finds no entry and is
            // looked at again in the next round.
            if (latencies.contains(index) || created == createdAt.constEnd()) {
                continue;
            }
            if (const auto applied = appliedAt(index, *created)) {
                // The screen's local log time and the simulator's UTC creation time are both epoch
                // milliseconds by now, and both processes run on this machine, so the difference
                // needs no clock correction.
                latencies.insert(index, *applied - *created);
            }
        }
        // Measured against the contexts published, not the number of screens. With nothing
        // published the loop ends in its first round.
        if (latencies.size() >= createdAt.size()) {
            break;
        }
        pause(200);
    } while (!deadline.hasExpired());
    return latencies.values();
}

// Stops the broker application, starts it again and measures the recovery from the moment before
// the stop.
FleetRun::Recovery FleetRun::restartBroker(int downSeconds, int timeoutMs)
{
    const qint64 startedAt = nowMs();
    const qsizetype logFrom = simulatorLog().size();
    ctl({QStringLiteral("stop_app")});
    // The down time counts from before the stop command: with 30 s asked for and a stop that took
    // 4 s, the pause is 26 s.
    const qint64 restartAt = startedAt + qint64(downSeconds) * 1000;
    if (nowMs() < restartAt) {
        pause(int(restartAt - nowMs()));
    }
    ctl({QStringLiteral("start_app")});
    const qint64 backAt = nowMs();
    // Gives the screens a new context to show, and sets the log stretch that measure() relies on.
    publishNext();
    return measure(startedAt, backAt, logFrom, timeoutMs);
}

// The broker itself stays up, so the fault and its return are the same moment and both sets of
// rates in the result are equal.
FleetRun::Recovery FleetRun::closeAllConnections(int timeoutMs)
{
    const qint64 startedAt = nowMs();
    const qsizetype logFrom = simulatorLog().size();
    ctl({QStringLiteral("close_all_connections"), QStringLiteral("fleet")});
    publishNext();
    return measure(startedAt, startedAt, logFrom, timeoutMs);
}

// Polls the logs until each screen is back or the time is up, then counts requests per second. A
// screen is back when it has subscribed again after the fault and has shown the context published
// last. publishNext() must run before, as its log stretch is used here.
FleetRun::Recovery FleetRun::measure(qint64 startedAt, qint64 brokerBackAt, qsizetype logFrom, int timeoutMs)
{
    // Matches new subscriptions as well as renewals, since a screen may come back by either.
    static const QRegularExpression subscribe(QStringLiteral("^") + kTime
                                                  + QStringLiteral(" .*(?:Подписка|Продление подписки) экрана terminalId\\[([^\\]]+)\\]"),
                                              QRegularExpression::MultilineOption);
    static const QRegularExpression applied(QStringLiteral("^") + kTime + QStringLiteral(" .*sendSubscribe\\[[^\\]]*\\] контекст применен"),
                                            QRegularExpression::MultilineOption);
    static const QRegularExpression request(QStringLiteral("^") + kTime + QStringLiteral(" .*(?:POST|PUT) (/\\S+) -> \\d+$"),
                                            QRegularExpression::MultilineOption);

    const QHash<QString, qint64> createdAt = publishedContexts();
    QHash<int, qint64> back;
    const QDeadlineTimer deadline(timeoutMs);
    QString log;
    while (true) {
        log = simulatorLog();
        // The first subscribe of each screen after the fault, and the first after the context
        // was published (its answer carries that context).
        QHash<QString, qint64> firstSubscribe;
        QHash<QString, qint64> subscribeAfterPublish;
        // Searching from logFrom leaves out subscriptions made before the fault.
        for (auto it = subscribe.globalMatch(log, logFrom); it.hasNext();) {
            const auto match = it.next();
            const qint64 time = logTime(match.captured(1));
            const QString terminal = match.captured(2);
            if (!firstSubscribe.contains(terminal)) {
                firstSubscribe.insert(terminal, time);
            }
            // Match positions are counted from the start of the log even when the search begins
            // later, so they compare directly with m_publishUntil.
            if (match.capturedStart() > m_publishUntil && !subscribeAfterPublish.contains(terminal)) {
                subscribeAfterPublish.insert(terminal, time);
            }
        }
        for (int index = 0; index < m_options.screens; ++index) {
            const QString terminal = terminalId(index);
            if (back.contains(index) || !firstSubscribe.contains(terminal)) {
                continue;
            }
            // The context can arrive through the queue or in the answer to a subscribe; when both
            // are logged, the earlier one counts.
            std::optional<qint64> shown;
            if (const auto created = createdAt.constFind(terminal); created != createdAt.constEnd()) {
                shown = appliedAt(index, *created);
            }
            if (const auto answered = subscribeAfterPublish.constFind(terminal); answered != subscribeAfterPublish.constEnd()) {
                for (auto it = applied.globalMatch(screenLog(index)); it.hasNext();) {
                    const qint64 time = logTime(it.next().captured(1));
                    // Earlier lines belong to answers from before the context was published. The
                    // first line at or after that subscribe is enough, as the log runs in time
                    // order.
                    if (time >= *answered) {
                        shown = shown ? std::min(*shown, time) : time;
                        break;
                    }
                }
            }
            if (shown) {
                // The later of the two conditions decides. First subscribe 8000 ms after the fault
                // and context shown at 9500 gives 9500; shown at 7000 already, it gives 8000.
                back.insert(index, std::max(*shown, firstSubscribe.value(terminal)) - startedAt);
            }
        }
        if (back.size() >= m_options.screens || deadline.hasExpired()) {
            break;
        }
        pause(1000);
    }

    Recovery recovery;
    recovery.backMs = back.values();
    std::sort(recovery.backMs.begin(), recovery.backMs.end());
    recovery.missing = m_options.screens - int(back.size());
    // When all screens are back, the counting window ends 1 s after the slowest: at 42000 ms it
    // closes 43000 ms after the fault, which keeps later routine requests out. With screens
    // missing it runs until now.
    const qint64 until = recovery.missing == 0 && !recovery.backMs.isEmpty() ? startedAt + recovery.backMs.last() + 1000 : nowMs();
    QList<qint64> tokens;
    QList<qint64> connects;
    QList<qint64> subscribes;
    for (auto it = request.globalMatch(log, logFrom); it.hasNext();) {
        const auto match = it.next();
        const qint64 time = logTime(match.captured(1));
        const QString target = match.captured(2);
        // Requests are sorted by how their path ends; others are left out of the counts.
        if (target.endsWith(QLatin1String("/protocol/openid-connect/token"))) {
            tokens.append(time);
        } else if (target.endsWith(QLatin1String("/connect"))) {
            connects.append(time);
        } else if (target.endsWith(QLatin1String("/tasks"))) {
            subscribes.append(time);
        }
    }
    const QList<qint64> attempts = m_relay->acceptedAt();
    // The same times counted over two windows with a common end. Attempts made while the broker
    // was down appear only in the window that starts at the fault.
    const auto rates = [&](qint64 from) {
        Rates result;
        std::tie(result.peakTokens, result.tokens) = peakPerSecond(tokens, from, until);
        std::tie(result.peakConnects, result.connects) = peakPerSecond(connects, from, until);
        std::tie(result.peakSubscribes, result.subscribes) = peakPerSecond(subscribes, from, until);
        std::tie(result.peakBrokerAttempts, result.brokerAttempts) = peakPerSecond(attempts, from, until);
        return result;
    };
    recovery.fromFault = rates(startedAt);
    recovery.afterBrokerBack = rates(brokerBackAt);
    return recovery;
}

// The proportional set size divides shared pages among the processes mapping them, so the values
// can be added up for the fleet without counting shared libraries repeatedly. A screen that has
// ended has no readable file and is left out.
QList<qint64> FleetRun::pssKb() const
{
    QList<qint64> sizes;
    for (const auto &screen : m_screens) {
        const QString rollup = readText(QStringLiteral("/proc/%1/smaps_rollup").arg(screen->processId()));
        static const QRegularExpression pss(QStringLiteral("^Pss:\\s+(\\d+) kB"), QRegularExpression::MultilineOption);
        const auto match = pss.match(rollup);
        if (match.hasMatch()) {
            sizes.append(match.captured(1).toLongLong());
        }
    }
    return sizes;
}

// The processor time of all screens together as a percentage of one core, so it can exceed 100. It
// blocks for the sampling time.
double FleetRun::cpuPercent(int ms) const
{
    const auto ticks = [this] {
        qint64 sum = 0;
        for (const auto &screen : m_screens) {
            const QString stat = readText(QStringLiteral("/proc/%1/stat").arg(screen->processId()));
            // Fields after the command's closing parenthesis: state is the 3rd, utime the 14th.
            const QStringList fields = stat.mid(stat.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
            // The list starts at the 3rd field, so utime, the 14th, is at 11 and stime, the 15th,
            // at 12. An ended screen gives too few fields and adds nothing.
            if (fields.size() > 12) {
                sum += fields[11].toLongLong() + fields[12].toLongLong();
            }
        }
        return sum;
    };
    const qint64 before = ticks();
    QElapsedTimer wall;
    wall.start();
    pause(ms);
    const qint64 after = ticks();
    // Ticks become seconds, divided by the wall time really elapsed, since the pause may overrun:
    // 150 ticks at 100 per second over 5 s are 1.5 / 5, or 30 percent.
    return double(after - before) / double(sysconf(_SC_CLK_TCK)) / (double(wall.elapsed()) / 1000.0) * 100.0;
}
