/*
 * Runs the point-of-sale simulator and the guest screen as real processes and lets a test watch
 * them from outside. The simulator comes first: startSimulator() obtains the base URL and the
 * launch payload that the screen is then started with. After that, state is read from two sources,
 * the simulator's HTTP interface and the log files both processes write into the run's folder. The
 * free functions at the end wait for a condition and tell whether a screen has subscribed.
 */
#include "end_to_end_run.h"

#include "test_broker.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <csignal>
#include <sys/types.h>

namespace {

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Every time stamp that `pattern` captures in `text`, to the millisecond (UTC).
QList<QDateTime> timesIn(const QString &text, const QRegularExpression &pattern, const QString &format)
{
    QList<QDateTime> times;
    for (auto it = pattern.globalMatch(text); it.hasNext();) {
        QDateTime time = QDateTime::fromString(it.next().captured(1), format);
        // fromString() yields local time; this relabels it as UTC without shifting the clock, so
        // 12:00:00.000 in the log stays 12:00:00.000.
        time.setTimeSpec(Qt::UTC);
        times.append(time);
    }
    return times;
}

// Blocks in a local event loop until the reply is finished or the transfer times out after ten
// seconds without progress. An error gives an empty array, which callers cannot tell from a
// successful reply with no body.
QByteArray send(const QString &method, const QUrl &url)
{
    QNetworkAccessManager network;
    QNetworkRequest request(url);
    request.setTransferTimeout(10000);
    QNetworkReply *reply = method == QLatin1String("POST") ? network.post(request, QByteArray()) : network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    reply->deleteLater();
    return body;
}

void stop(std::unique_ptr<QProcess> &process)
{
    if (process && process->state() != QProcess::NotRunning) {
        // Asks politely first, so that the program can shut down in order, and kills it only after
        // ten seconds. A null or already finished process is left alone.
        process->terminate();
        if (!process->waitForFinished(10000)) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
}

} // namespace

EndToEndRun::EndToEndRun()
{
    QDir().mkpath(path(QStringLiteral("state")));
    QDir().mkpath(path(QStringLiteral("data")));
    QDir().mkpath(path(QStringLiteral("screenshots")));
    // New for each run and handed to both the simulator and the screen, so the two agree on it
    // without a fixed value.
    m_servicePassword = QString::number(QRandomGenerator::global()->generate64(), 36);
}

EndToEndRun::~EndToEndRun()
{
    stop(m_screen);
    stop(m_simulator);
}

QString EndToEndRun::path(const QString &name) const
{
    return m_dir.filePath(name);
}

bool EndToEndRun::startSimulator(double speed)
{
    return startSimulator(speed, false, 300);
}

bool EndToEndRun::startSimulator(double speed, bool loop, int tokenLifetimeSeconds)
{
    m_simulator = std::make_unique<QProcess>();
    m_simulator->setStandardOutputFile(path(QStringLiteral("simulator.out")));
    m_simulator->setStandardErrorFile(path(QStringLiteral("simulator.log")));
    m_simulator->start(QStringLiteral(POS_SIMULATOR_PROGRAM),
                       {QStringLiteral("--state-dir=") + path(QStringLiteral("state")),
                        QStringLiteral("--broker-port=%1").arg(TestBroker::port()),
                        QStringLiteral("--broker-user=") + (m_brokerUser.isEmpty() ? TestBroker::user() : m_brokerUser),
                        QStringLiteral("--broker-password=")
                            + (m_brokerUser.isEmpty() ? TestBroker::password() : m_brokerPassword),
                        QStringLiteral("--service-password=") + m_servicePassword,
                        QStringLiteral("--settings-pin=2468"),
                        QStringLiteral("--scenarios=" END_TO_END_SCENARIO),
                        QStringLiteral("--speed=%1").arg(speed),
                        QStringLiteral("--token-lifetime=%1").arg(tokenLifetimeSeconds),
                        QStringLiteral("--loop=%1").arg(loop ? QStringLiteral("true") : QStringLiteral("false"))});
    const QString baseUrlFile = path(QStringLiteral("state/base_url"));
    QDeadlineTimer deadline(30000);
    // The simulator writes its address into this file once it is up. The wait also ends when the
    // process has exited, so a failed start is reported at once and not after thirty seconds.
    while (!QFile::exists(baseUrlFile) && !deadline.hasExpired() && m_simulator->state() != QProcess::NotRunning) {
        QTest::qWait(20);
    }
    m_baseUrl = readText(baseUrlFile).trimmed();
    if (m_baseUrl.isEmpty()) {
        m_error = QStringLiteral("the simulator did not come up:\n") + simulatorLog();
        return false;
    }
    // Held until the screen has subscribed, so that it sees every step from the first order
    // line on; the steps played before wait in the simulator for the screen's subscription.
    if (!control(QStringLiteral("pause"))) {
        m_error = QStringLiteral("the simulator's player cannot be paused");
        return false;
    }
    // The screens get this text as their argument, so startSimulator() has to succeed before
    // startScreen() or runSecondScreen().
    m_payload = readText(path(QStringLiteral("state/launch_payload.json"))).trimmed();
    return true;
}

QProcessEnvironment EndToEndRun::screenProcessEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("GUEST_SCREEN_LOG_STDERR"), QStringLiteral("1"));
    environment.insert(QStringLiteral("GUEST_SCREEN_CONFIG"), path(QStringLiteral("guest-screen.conf")));
    environment.insert(QStringLiteral("GUEST_SCREEN_DATA_DIR"), path(QStringLiteral("data")));
    environment.insert(QStringLiteral("GUEST_SCREEN_KEYCHAIN"), QStringLiteral("off"));
    // All three services are played by the one simulator: GUEST_SCREEN_AUTH_BASE_URL, for
    // instance, gets the same address as the other two.
    for (const char *name : {"AUTH", "TERMINALS", "PAYLOADS"}) {
        environment.insert(QStringLiteral("GUEST_SCREEN_%1_BASE_URL").arg(QLatin1String(name)), m_baseUrl);
    }
    environment.insert(QStringLiteral("GUEST_SCREEN_SERVICE_PASSWORD"), m_servicePassword);
    // Inserted last, so a test's own settings replace the defaults above where the names are
    // equal.
    for (auto it = m_screenEnvironment.cbegin(); it != m_screenEnvironment.cend(); ++it) {
        environment.insert(it.key(), it.value());
    }
    return environment;
}

// Starts another copy with the same environment, and so the same data folder, and waits for it to
// exit by itself. Gives its exit code, or -1 if it crashed or was still running after thirty
// seconds; in the latter case standardError is left untouched. The pointer may be null.
int EndToEndRun::runSecondScreen(QString *standardError)
{
    QProcess second;
    second.setProcessEnvironment(screenProcessEnvironment());
    second.start(QStringLiteral(GUEST_SCREEN_PROGRAM), {QStringLiteral("--windowed"), m_payload});
    if (!second.waitForFinished(30000)) {
        second.kill();
        second.waitForFinished(5000);
        return -1;
    }
    if (standardError) {
        *standardError = QString::fromUtf8(second.readAllStandardError());
    }
    return second.exitStatus() == QProcess::NormalExit ? second.exitCode() : -1;
}

bool EndToEndRun::startScreen()
{
    const QProcessEnvironment environment = screenProcessEnvironment();
    m_screen = std::make_unique<QProcess>();
    m_screen->setProcessEnvironment(environment);
    m_screen->setStandardOutputFile(path(QStringLiteral("screen.out")));
    m_screen->setStandardErrorFile(path(QStringLiteral("screen.log")));
    m_screen->start(QStringLiteral(GUEST_SCREEN_PROGRAM),
                    {QStringLiteral("--windowed"), QStringLiteral("--screenshots=") + path(QStringLiteral("screenshots")),
                     m_payload});
    // This only says that the process is running. Whether the screen has reached the broker is
    // asked separately, through screenSubscribed().
    if (!m_screen->waitForStarted(30000)) {
        m_error = QStringLiteral("the guest screen did not start: ") + m_screen->errorString();
        return false;
    }
    return true;
}

bool EndToEndRun::signalScreen(int signal)
{
    // The check is needed for more than a clean answer: the process id is 0 when nothing runs, and
    // kill() with 0 would signal the test's own process group.
    if (!m_screen || m_screen->state() != QProcess::Running) {
        return false;
    }
    return ::kill(pid_t(m_screen->processId()), signal) == 0;
}

qint64 EndToEndRun::screenProcessId() const
{
    return m_screen ? m_screen->processId() : 0;
}

// Builds the queue name from the terminal id in the screen's log: terminalIdЛокальный[42] gives
// "42-guest-screen-app". Until that line has been written the result is empty, so callers may have
// to wait for it.
QString EndToEndRun::screenQueue() const
{
    static const QRegularExpression pattern(QStringLiteral("terminalIdЛокальный\\[([^\\]]+)\\]"));
    const auto match = pattern.match(screenLog());
    return match.hasMatch() ? match.captured(1) + QStringLiteral("-guest-screen-app") : QString();
}

bool EndToEndRun::screenCrashed() const
{
    // An empty report file does not count as a crash; only one with content does.
    QFileInfo report(path(QStringLiteral("data/crash_report.txt")));
    return report.exists() && report.size() > 0;
}

bool EndToEndRun::screenEnded() const
{
    // False as well when no screen was started, so this can be polled at any time.
    return m_screen && m_screen->state() == QProcess::NotRunning;
}

QProcess::ExitStatus EndToEndRun::screenExitStatus() const
{
    // Needs a screen started earlier, as the pointer is not checked here or in screenExitCode().
    // The value tells something only once screenEnded() is true.
    return m_screen->exitStatus();
}

int EndToEndRun::screenExitCode() const
{
    return m_screen->exitCode();
}

Json EndToEndRun::status()
{
    const QByteArray body = send(QStringLiteral("GET"), QUrl(m_baseUrl + QStringLiteral("/simulator/status")));
    // No reply gives an empty object. Text that is not JSON gives a discarded value and no
    // exception, so callers should look fields up with find() and not assume they are there.
    return body.isEmpty() ? Json::object() : Json::parse(body.toStdString(), nullptr, false);
}

bool EndToEndRun::control(const QString &action)
{
    // Success means a reply with a body, since send() returns an empty array for an error.
    return !send(QStringLiteral("POST"), QUrl(m_baseUrl + QStringLiteral("/simulator/") + action)).isEmpty();
}

QList<QDateTime> EndToEndRun::published() const
{
    // The 23 characters captured are exactly the length of yyyy-MM-ddTHH:mm:ss.zzz, so whatever
    // follows the milliseconds is left out.
    static const QRegularExpression pattern(
        QStringLiteral("опубликовано в очередь\\[[^\\]]*\\] gs_update_context createdAt\\[(\\S{23})"));
    return timesIn(simulatorLog(), pattern, QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
}

QList<QDateTime> EndToEndRun::applied() const
{
    // The same createdAt as in published(), but written with a space in place of the T. Both lists
    // end up as UTC times to the millisecond and can be compared directly.
    static const QRegularExpression pattern(QStringLiteral("Применяем app context createdAt\\[([^\\]]{23})"));
    return timesIn(screenLog(), pattern, QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

QString EndToEndRun::screenLog() const
{
    return readText(path(QStringLiteral("screen.log")));
}

QString EndToEndRun::simulatorLog() const
{
    return readText(path(QStringLiteral("simulator.log")));
}

QStringList EndToEndRun::screenshots(const QString &pattern) const
{
    // The pattern is a file name wildcard, and the names come back sorted, not in the order the
    // files were written.
    return QDir(path(QStringLiteral("screenshots"))).entryList({pattern}, QDir::Files, QDir::Name);
}

QString EndToEndRun::screenshotPath(const QString &name) const
{
    return path(QStringLiteral("screenshots/") + name);
}

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    // The condition is tested before the deadline, so it is tried at least once even with a
    // timeout of 0, and once more after the last pause. qWait() keeps Qt events running in
    // between.
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QTest::qWait(100);
    }
    return true;
}

bool screenSubscribed(EndToEndRun &run)
{
    const Json status = run.status();
    const auto subscriptions = status.find("subscriptions");
    // One active subscription is enough. A missing or malformed list, an empty one, or an entry
    // without "active" counts as not subscribed, so this can be polled while the simulator is not
    // answering.
    return subscriptions != status.end() && subscriptions->is_array()
        && std::any_of(subscriptions->begin(), subscriptions->end(),
                       [](const Json &screen) { return screen.value("active", false); });
}
