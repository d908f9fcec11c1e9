/*
 * Starts the application inside the test process through App::start and checks what it leaves
 * behind: registered services, stored values, the window, file modes and log lines. The start
 * tests build their own environment and configuration, wait for the start to finish, and read the
 * log from the in-memory ring of LimitedConsoleOutput. Argument parsing and the version label are
 * tested without a start. The crash handler and the permission for plain http belong to the whole
 * process, so tests that start the application undo them before they return.
 */
#include "core/app.h"
#include "core/app_view.h"
#include "quorel/services/service_quorel_build_config.h"
#include "quorel/services/service_quorel_design.h"
#include "core/services/service_auth.h"
#include "core/services/service_connection_health.h"
#include "core/services/service_terminals.h"
#include "core/services/service_device.h"
#include "core/services/service_payloads.h"
#include "core/services/service_log_sender.h"
#include "configs/config_product.h"
#include "fake_loki.h"
#include "fake_sentry.h"
#include "support/reporting/crash_handler.h"
#include "support/reporting/crash_report_store.h"
#include "support/reporting/sentry_error_reporter.h"
#include "support/di/service_registry.h"
#include "support/logger/limited_console_output.h"
#include "support/rest/insecure_http.h"
#include "support/storage/tools_storage.h"
#include "support/wrappers/wrapper_package_info.h"
#include "test_support.h"
#include "test_main.h"

#include <QCoro/QCoroTask>
#include <QQuickWindow>
#include <QUuid>
#include <QDirIterator>
#include <QtTest>

#include <sys/stat.h>

namespace {
void writeCrashReport(const QString &dataDir)
{
    // The active path is where a run leaves its report, so the next start finds this one as a
    // crash of the run before.
    QFile file(CrashReportStore(dataDir).activePath());
    // A failing QVERIFY returns from this helper only: the calling test is marked as failed but
    // goes on.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is closed and flushed when the function returns, so a start after that reads a
    // complete report.
    file.write("guest-screen crash report\nsignal: 11 SIGSEGV\ntime: 1741944413\nrelease: guest-screen@0.9\nframes:\n[0x1234]\n");
}

// Has exactly two blanks, in the terminal's name and in the address; the row that splits it at
// blanks depends on them.
const QString kPayload = QStringLiteral(
    R"({"connection":{"terminal_id":"pos-1","component_name":"plugin"},"terminal_info":{"terminal":{"id":"t","name":"Касса 1"},)"
    R"("terminal_group":{"id":"g","name":"Зал"},"restaurant":{"name":"Ресторан","company_name":"ООО","address":"ул. 1"}}})");
}

class TestAppStart : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qputenv("GUEST_SCREEN_KEYCHAIN", "off"); }
    // The start tests leave the view in place; it is released once, after the last of them.
    void cleanupTestCase() { App::releaseView(); }

    void tryParsePayloadData_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("parsed");
        // A piece of the log line that shows which way the parser went.
        QTest::addColumn<QString>("logged");
        QTest::newRow("no arguments") << QStringList{} << false << "Args is empty skip";
        QTest::newRow("one argument") << QStringList{kPayload} << true << "step2 payload PayloadData: ";
        // The two blanks make three arguments, as a shell passes them when the quotes are
        // forgotten. None of the three is JSON by itself, so this row passes only if they are
        // joined before parsing.
        QTest::newRow("split at blanks is joined") << kPayload.split(QLatin1Char(' ')) << true << "step1 json ";
        // Valid JSON of the wrong kind has to end like broken JSON, with no payload and a logged
        // error instead of an exception.
        QTest::newRow("an array is not a payload") << QStringList{"[1,2]"} << false << "Error parse args";
        QTest::newRow("not JSON") << QStringList{"hello"} << false << "Error parse args";
        QTest::newRow("missing terminal_info") << QStringList{R"({"connection":{"terminal_id":"a","component_name":"b"}})"}
                                               << false << "Error parse args";
    }

    void tryParsePayloadData()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, parsed);
        QFETCH(QString, logged);
        TestEnvironment env;
        const auto payload = App::tryParsePayloadData(args);
        QCOMPARE(payload.has_value(), parsed);
        // Prints the whole log on failure, as the expected piece alone would not show which way
        // was taken instead.
        QVERIFY2(env.log().contains(logged), qPrintable(env.log().all()));
        QVERIFY(env.log().contains("[App.tryParsePayloadData] tryParsePayloadData in args "));
        // The rows that fail to parse have no payload to look into.
        if (parsed) {
            QCOMPARE(payload->connection.terminalId, QStringLiteral("pos-1"));
            QCOMPARE(payload->terminalInfo.restaurant.name, QStringLiteral("Ресторан"));
        }
    }

    void versionLabel_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("build");
        QTest::addColumn<QString>("label");
        QTest::newRow("with build") << "1.2.3" << "45" << "1.2.3.45";
        QTest::newRow("empty build") << "1.2.3" << "" << "1.2.3";
        QTest::newRow("blank build") << "1.2.3" << "  " << "1.2.3";
        QTest::newRow("build is trimmed") << "1.2.3" << " 7 " << "1.2.3.7";
    }

    void versionLabel()
    {
        QFETCH(QString, version);
        QFETCH(QString, build);
        // QTEST compares with the "label" column of the current row itself, which is why that
        // column is not fetched.
        QTEST(WrapperPackageInfo::versionLabel(version, build), "label");
    }

    void startRegistersServicesAndOpensTheWindow()
    {
        TestEnvironment env(false);
        // The previous run crashed and left its report; the log server and the error reporter
        // are configured.
        FakeLoki loki;
        FakeSentry sentry;
        // Must be on disk before App::start, which picks it up and sends it.
        writeCrashReport(env.dataDir());
        // The addresses come from the running fakes, so both are built before the configuration.
        auto config = std::make_shared<ConfigProduct>(QHash<QString, QString>{
            {QStringLiteral("loki_base_url"), loki.baseUrl()},
            {QStringLiteral("sentry_dsn"), sentry.dsn()},
        });
        // One option and one plain argument: the option is checked by the window's visibility, the
        // argument by the start payload.
        LaunchOptions options = LaunchOptions::parse({QStringLiteral("--windowed"), kPayload});
        // Runs the event loop until the start has finished; the checks below therefore see the
        // completed start, apart from what goes on in the background.
        const bool shown = QCoro::waitFor(App::start(config, options, registerProgramViews));
        QVERIFY(shown);

        // Compares addresses: the registry must hand out the very configuration passed in, not a
        // second one built from defaults.
        QCOMPARE(di::get<Config>().get(), static_cast<Config *>(config.get()));
        QVERIFY(di::get<ToolsStorage>()->isInitialized());
        // Start-up registers its own logger: read its in-memory ring.
        QStringList ring;
        for (const auto &event : di::get<LimitedConsoleOutput>()->getCash()) {
            ring.append(event.joined());
        }
        QVERIFY(ring.join('\n').contains(QStringLiteral("[App.init] Версия приложения: ") + QStringLiteral(GUEST_SCREEN_VERSION)));
        // The build configuration asset is loaded and the design follows it.
        QVERIFY(ring.join('\n').contains(QStringLiteral("[ServiceQuorelBuildConfig.initFromFile] завершен")));
        QVERIFY(di::get<ServiceQuorelBuildConfig>()->hasBuildConfig());
        QCOMPARE(di::get<ServiceQuorelDesign>()->basicConfig().styleSmall12().fontFamily, QStringLiteral("Open Sans"));
        QVERIFY(App::startPayloadData.has_value());
        QCOMPARE(App::startPayloadData->connection.terminalId, QStringLiteral("pos-1"));

        // The launch payload is the current one, stored with one second left; the login data
        // and the device name were read (none stored here).
        const auto &payload = di::get<ServicePayloads>()->payload();
        QVERIFY(payload.has_value());
        QCOMPARE(payload->secondsLeft, 1);
        QCOMPARE(payload->payload, *App::startPayloadData);
        const auto stored = di::get<ToolsStorage>()->getStringNullable(QStringLiteral("ServicePayloads.keyPayload"));
        QVERIFY(stored.has_value());
        // Parsed again and compared as a value, so the layout of the stored JSON does not matter.
        QCOMPARE(RootPayload::fromJson(JsonText::parse(*stored)), *payload);
        QVERIFY(!di::get<ServiceAuth>()->authData().has_value());
        // An optional holding an empty text, not an empty optional: the two are different values,
        // and only the first passes.
        QCOMPARE(di::get<ServiceDevice>()->deviceName(), std::optional<QString>(QString()));
        QVERIFY(ring.join('\n').contains(QStringLiteral("[ServiceDevice.init] Вызван null")));

        // The screen has its terminal id, kept in the store for the next start.
        const QString terminalId = di::get<ServiceTerminals>()->terminalId();
        // Text that is not a UUID parses to a null one, whose version is unknown, so this checks
        // the form of the id along with its version.
        QCOMPARE(QUuid::fromString(terminalId).version(), QUuid::Random);
        QCOMPARE(di::get<ToolsStorage>()->getStringNullable(QStringLiteral("ServiceTerminals.keyTerminalId")), std::optional<QString>(terminalId));
        QVERIFY(di::get<ServiceConnectionHealth>()->isTimerRunning());

        // Package information read once stays with its one instance.
        auto first = di::get<WrapperPackageInfo>();
        QCOMPARE(di::get<WrapperPackageInfo>().get(), first.get());
        QVERIFY(first->isInitialized());

        QQuickWindow *window = App::view()->window();
        QVERIFY(window);
        // The window may become visible only after some turns of the event loop.
        QTRY_VERIFY(window->isVisible());
        QCOMPARE(window->visibility(), QWindow::Windowed);
        QVERIFY(window->findChild<QObject *>(QStringLiteral("screenHome")));

        // The error reporter is the Sentry client, on; it sent the previous run's crash.
        auto reporter = std::dynamic_pointer_cast<SentryErrorReporter>(di::get<ErrorReporter>());
        // The cast gives null when another kind of reporter is registered under ErrorReporter.
        QVERIFY(reporter);
        QVERIFY(reporter->isEnabled());
        QCOMPARE(reporter->options().release, QStringLiteral("guest-screen@") + QStringLiteral(GUEST_SCREEN_VERSION));
        // (The home screen's failed checks without a backend are reported too.)
        const auto fatalEvents = [&sentry] {
            const auto events = sentry.events();
            // Counts fatal events only, since other reports may arrive in between; an event
            // without a level reads as an empty text and is not counted.
            return std::count_if(events.begin(), events.end(),
                                 [](const Json &event) { return event.value("level", std::string()) == "fatal"; });
        };
        QTRY_COMPARE(fatalEvents(), 1);
        // The report must also leave the store, or the next start would send the same crash again.
        // Sending goes on in the background, hence the waiting.
        QTRY_VERIFY(CrashReportStore(env.dataDir()).pendingPaths().isEmpty());
        QVERIFY(CrashHandler::isInstalled());
        // The handler is installed for the whole process and would otherwise stay on for the
        // following tests.
        CrashHandler::uninstall();

        // Log shipping started; its queue holds the run from its first lines.
        auto sender = di::get<ServiceLogSender>();
        QVERIFY(sender->isStarted());
        QVERIFY(sender->isTimerArmed());
        // Sends the queue now instead of waiting for the timer, and the fake must then have
        // received exactly one push.
        waitTask(sender->sendLogs());
        QCOMPARE(loki.pushes().size(), 1);
        const QStringList shipped = loki.acceptedLines();
        // The version line is among the first that start-up logs, so finding it here shows that
        // lines logged before the sender started were kept for it.
        QVERIFY(!shipped.filter(QStringLiteral("[App.init] Версия приложения: ")).isEmpty());
        QVERIFY(!shipped.filter(QStringLiteral("Error reporting is on")).isEmpty());
        // Done while the fake log server still exists; it goes away when the test returns.
        sender->onDispose();
    }

    // Without the settings both stay off, each saying so once.
    void reportingAndShippingOffWithoutSettings()
    {
        TestEnvironment env(false);
        auto config = std::make_shared<ConfigProduct>();
        QVERIFY(QCoro::waitFor(App::start(config, LaunchOptions::parse({QStringLiteral("--windowed")}), registerProgramViews)));
        QStringList ring;
        for (const auto &event : di::get<LimitedConsoleOutput>()->getCash()) {
            ring.append(event.joined());
        }
        // The exact count also catches a line that is logged twice, which a plain search would let
        // pass.
        QCOMPARE(ring.filter(QStringLiteral("Error reporting is off: sentry_dsn is not configured")).size(), 1);
        QCOMPARE(ring.filter(QStringLiteral("Remote log shipping is off: loki_base_url is not configured")).size(), 1);
        QVERIFY(!di::get<SentryErrorReporter>()->isEnabled());
        QVERIFY(!di::get<ServiceLogSender>()->isStarted());
        CrashHandler::uninstall();
    }

    // The data folder and everything in it are the program's user's only: what an earlier run
    // left readable to others is mended at start, and what the program writes afterwards is
    // born so. Start-up says once where the secrets are kept.
    void dataFolderIsPrivate()
    {
        TestEnvironment env(false);
        const QString dir = env.dataDir();
        QDir().mkpath(dir + QStringLiteral("/documents"));
        QDir().mkpath(dir + QStringLiteral("/cache/images"));
        // One file in the data folder itself, two in a subfolder and one two levels down, so that
        // mending only the top level would not pass.
        for (const QString &name : {QStringLiteral("/settings.ini"), QStringLiteral("/documents/app_logs.txt"),
                                    QStringLiteral("/documents/debug.txt"), QStringLiteral("/cache/images/old")}) {
            QFile file(dir + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("\n");
            file.close();
            // Qt's permission flags use one hex digit each for owner, user, group and others, so
            // 0x6644 is mode 0644: readable to everybody.
            QVERIFY(QFile::setPermissions(dir + name, QFileDevice::Permissions(0x6644)));
        }
        // The same notation for folders: 0x7755 is mode 0755, which lets others list and enter
        // them.
        QVERIFY(QFile::setPermissions(dir, QFileDevice::Permissions(0x7755)));
        QVERIFY(QFile::setPermissions(dir + QStringLiteral("/documents"), QFileDevice::Permissions(0x7755)));

        auto config = std::make_shared<ConfigProduct>();
        QVERIFY(QCoro::waitFor(App::start(config, LaunchOptions::parse({QStringLiteral("--windowed")}), registerProgramViews)));
        // Written after start: a stored value and an export.
        di::get<ToolsStorage>()->putString(QStringLiteral("ServiceTerminals.keyTerminalId"), QStringLiteral("fresh"));
        // Brings the value to disk, so that the settings file is judged in the state after this
        // write.
        di::get<ToolsStorage>()->sync();
        QFile exported(dir + QStringLiteral("/documents/new_export.txt"));
        // No permissions are given here, so the file can only come out as 0600 if the start has
        // narrowed the file mask of the process.
        QVERIFY(exported.open(QIODevice::WriteOnly));
        exported.close();

        const auto mode = [](const QString &path) {
            struct stat info {};
            // lstat looks at a link itself and not at its target. The mask 07777 keeps the set-id
            // and sticky bits, so an extra bit there fails the comparison, and the -1 of a failed
            // call matches no expected mode.
            return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
        };
        QCOMPARE(mode(dir), 0700);
        // Hidden entries are included, so a dot file with a wider mode is found too.
        QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        int files = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            // Folders need the execute bit to be entered, files must not have it.
            const int expected = it.fileInfo().isDir() ? 0700 : 0600;
            // The last argument prints the mode in base 8, as it is usually written.
            QVERIFY2(mode(path) == expected, qPrintable(QStringLiteral("%1 is %2").arg(path).arg(mode(path), 0, 8)));
            files += it.fileInfo().isDir() ? 0 : 1;
        }
        // Four files made above and the export give five. Without this, a walk that found nothing
        // would pass.
        QVERIFY(files >= 5);

        QStringList ring;
        for (const auto &event : di::get<LimitedConsoleOutput>()->getCash()) {
            ring.append(event.joined());
        }
        QCOMPARE(ring.filter(QStringLiteral("Secrets are kept in: settings file")).size(), 1);
        CrashHandler::uninstall();
    }

    // A plain http:// address of a host that is not loopback: one error line naming the
    // setting, never its value; in a lab allow_insecure_http=true turns it into a warning.
    void plainHttpAddressesAtStart_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("allow");
        QTest::addColumn<QString>("line");
        // The first four characters are the level with its blank; the test takes them off again to
        // look for level and message separately.
        const QString refused = QStringLiteral("[E] ") + QStringLiteral("%1 is a plain http:// address of a host that is not loopback: refused");
        const QString warned = QStringLiteral("[W] ") + QStringLiteral("%1 is a plain http:// address: allowed by allow_insecure_http=true");
        // Seven settings with four rows each, 28 starts in all. A setting left out of the start-up
        // check fails its "refused" and "allowed" rows.
        for (const char *setting : {"auth_base_url", "terminals_base_url", "payloads_base_url", "loki_base_url", "sentry_dsn",
                                    "debug_config_url", "figma_api_base_url"}) {
            const QString name = QString::fromLatin1(setting);
            // The DSN carries a key in front of its host, which gives the test something to search
            // for in the log.
            const QString value = name == QStringLiteral("sentry_dsn") ? QStringLiteral("http://k3y5ecret@errors.example/7")
                                                                       : QStringLiteral("http://svc.example/base");
            QTest::addRow("%s refused", setting) << name << value << "" << refused.arg(name);
            QTest::addRow("%s allowed", setting) << name << value << "true" << warned.arg(name);
            // An empty line means that the log must not mention plain http at all: https passes,
            // and so does http to this machine.
            QTest::addRow("%s https", setting) << name << QStringLiteral("https://svc.example/base") << "" << "";
            QTest::addRow("%s loopback", setting) << name << QStringLiteral("http://127.0.0.1:1/base") << "" << "";
        }
    }

    void plainHttpAddressesAtStart()
    {
        QFETCH(QString, setting);
        QFETCH(QString, value);
        QFETCH(QString, allow);
        QFETCH(QString, line);
        TestEnvironment env(false);
        // Rows without a permission pass allow_insecure_http as an empty text, which has to count
        // as not allowed.
        auto config = std::make_shared<ConfigProduct>(
            QHash<QString, QString>{{setting, value}, {QStringLiteral("allow_insecure_http"), allow}});
        QVERIFY(QCoro::waitFor(App::start(config, LaunchOptions::parse({QStringLiteral("--windowed")}), registerProgramViews)));
        QStringList ring;
        for (const auto &event : di::get<LimitedConsoleOutput>()->getCash()) {
            ring.append(event.joined());
        }
        const QStringList found = ring.filter(QStringLiteral("plain http://"));
        if (line.isEmpty()) {
            QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
        } else {
            // Exactly one line, so a setting may not be reported again by another part of the
            // start.
            QCOMPARE(found.size(), 1);
            // For a refused address this is "[E] ", and mid(4) is the message. They are searched
            // for apart, because the logged line may have other text between them.
            const QString level = line.left(4);
            QVERIFY2(found.first().contains(level) && found.first().contains(line.mid(4)), qPrintable(found.first()));
        }
        // Checked in all rows, but it can only fail in those where the DSN with a key is
        // configured.
        QVERIFY(!ring.join(u'\n').contains(QStringLiteral("k3y5ecret")));
        CrashHandler::uninstall();
        // The permission is kept for the whole process; without the reset, a row with
        // allow_insecure_http=true could change the outcome of the next one.
        InsecureHttp::setAllowed(false);
    }

    // A default PIN that cannot be typed on the four cells is refused at start with one error
    // line that names the setting and never its value; four digits pass without a word.
    void anUntypableDefaultPinIsRefusedAtStart_data()
    {
        QTest::addColumn<QString>("pin");
        // How many error lines the start must log: one for a refused PIN, none for a usable or
        // missing one.
        QTest::addColumn<int>("lines");
        QTest::newRow("five digits") << "97531" << 1;
        // The right length but not all digits, so a check of the length alone would let it
        // through.
        QTest::newRow("letters") << "a1b2" << 1;
        QTest::newRow("four digits") << "9753" << 0;
        QTest::newRow("none") << "" << 0;
    }

    void anUntypableDefaultPinIsRefusedAtStart()
    {
        QFETCH(QString, pin);
        QFETCH(int, lines);
        TestEnvironment env(false);
        auto config = std::make_shared<ConfigProduct>(QHash<QString, QString>{{QStringLiteral("default_settings_pin"), pin}});
        QVERIFY(QCoro::waitFor(App::start(config, LaunchOptions::parse({QStringLiteral("--windowed")}), registerProgramViews)));
        QStringList ring;
        for (const auto &event : di::get<LimitedConsoleOutput>()->getCash()) {
            ring.append(event.joined());
        }
        const QStringList refused = ring.filter(QStringLiteral("default_settings_pin is not four digits"));
        QCOMPARE(refused.size(), lines);
        // The search for the PIN makes sense only with a refused one: every text contains the
        // empty PIN, so the "none" row would fail here.
        if (lines > 0) {
            QVERIFY(refused.first().contains(QStringLiteral("[E]")));
            QVERIFY(!ring.join(u'\n').contains(pin));
        }
        CrashHandler::uninstall();
    }
};

GS_TEST_MAIN(TestAppStart)
#include "test_app_start.moc"
#include "program_wiring.h"
