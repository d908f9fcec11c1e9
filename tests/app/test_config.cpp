/*
 * Checks, without starting the program, how settings and launch arguments are read.
 * ConfigProduct::fromSources() gets a file path and an environment made by the test, so the
 * variables of the machine are not passed in; SettingsFile::parse() gets bytes and
 * LaunchOptions::parse() a list of arguments. Most cases are table rows: a _data slot fills the
 * columns, and the test fetches them or compares against them with QTEST, by name. Settings files
 * are written to a QTemporaryDir that goes away with its content when the test function ends, so
 * they must be written out before fromSources() reads them and cannot reach the next row.
 */
#include "core/launch_options.h"
#include "configs/config_product.h"
#include "configs/settings_file.h"
#include "test_main.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

class TestConfig : public QObject {
    Q_OBJECT

private slots:
    // Precedence works key by key. The variable is GUEST_SCREEN_ plus the key in capitals; it
    // replaces terminals_base_url, while the other two keys keep their values from the file.
    void environmentWinsOverTheFile()
    {
        QTemporaryDir dir;
        const QString file = dir.path() + "/guest-screen.conf";
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("auth_base_url=https://auth.example/\nloki_user=ops\nterminals_base_url=https://file.example/\n");
        // Closing flushes the buffered text. fromSources() opens the file by its path and could
        // otherwise find it still empty.
        out.close();
        QProcessEnvironment environment;
        environment.insert("GUEST_SCREEN_TERMINALS_BASE_URL", "https://env.example/");
        const ConfigProduct config = ConfigProduct::fromSources(file, environment);
        QCOMPARE(config.authBaseUrl(), QStringLiteral("https://auth.example/"));
        QCOMPARE(config.terminalsBaseUrl(), QStringLiteral("https://env.example/"));
        QCOMPARE(config.lokiUser(), QStringLiteral("ops"));
    }

    void missingSettingsAreEmptyAndConstantsStay()
    {
        const ConfigProduct config = ConfigProduct::fromSources(QStringLiteral("/no/such/file.conf"), QProcessEnvironment());
        // QCOMPARE treats a null and an empty QString as equal, so these lines do not tell an
        // absent setting from an empty one.
        QCOMPARE(config.servicePassword(), QString());
        QCOMPARE(config.sentryDsn(), QString());
        QCOMPARE(config.defaultSettingsPin(), QString());
        QCOMPARE(config.componentKey(), QStringLiteral("guest-screen-app"));
        QCOMPARE(config.authRealm(), QStringLiteral("master"));
        QCOMPARE(config.authClientId(), QStringLiteral("services-cli"));
        QCOMPARE(config.authUserName(), QStringLiteral("guest-screen-app"));
        QCOMPARE(config.languageCode(), QStringLiteral("ru"));
        QCOMPARE(config.currencySign(), QStringLiteral("₽"));
        QCOMPARE(config.brandSlug(), QString());
        QVERIFY(!config.cameraDetectionEnabled());
        QVERIFY(config.remoteLogShippingEnabled());
    }

    // The value must come back as one string, with its comma, and not be split into a list.
    void valueWithCommasKeepsItsText()
    {
        QTemporaryDir dir;
        const QString file = dir.path() + "/c.conf";
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("sentry_dsn=https://key@sentry.example/1,2\n");
        out.close();
        const ConfigProduct config = ConfigProduct::fromSources(file, QProcessEnvironment());
        QCOMPARE(config.sentryDsn(), QStringLiteral("https://key@sentry.example/1,2"));
    }

    void healthPort_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("port");
        // Zero is how healthPort() says that the pages are off. Ports run from 1 to 65535; values
        // outside that range and text that is no number give 0 as well.
        QTest::newRow("unset: off") << QString() << 0;
        QTest::newRow("a port") << "9187" << 9187;
        QTest::newRow("blanks around it") << " 9187 " << 9187;
        QTest::newRow("the highest port") << "65535" << 65535;
        QTest::newRow("beyond the ports: off") << "65536" << 0;
        QTest::newRow("not a number: off") << "metrics" << 0;
        QTest::newRow("negative: off") << "-1" << 0;
    }

    void healthPort()
    {
        QFETCH(QString, value);
        QFETCH(int, port);
        QProcessEnvironment environment;
        // isNull() and not isEmpty(): the variable is left out just for the row without a value,
        // while an empty text would still be set.
        if (!value.isNull()) {
            environment.insert("GUEST_SCREEN_HEALTH_PORT", value);
        }
        // The cast gives both sides the type of the column, which QCOMPARE needs.
        QCOMPARE(int(ConfigProduct::fromSources(QString(), environment).healthPort()), port);
    }


    void settingsFileValuesAreTakenAsWritten_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("value");
        QTest::newRow("plain") << QByteArray("service_password=secret") << "secret";
        QTest::newRow("blanks around = and the value") << QByteArray("  service_password =  secret  ") << "secret";
        QTest::newRow("a semicolon is part of the value") << QByteArray("service_password=ab;cd") << "ab;cd";
        QTest::newRow("a hash is part of the value") << QByteArray("service_password=ab#cd") << "ab#cd";
        QTest::newRow("backslashes are kept") << QByteArray("service_password=a\\bc\\n\\") << "a\\bc\\n\\";
        QTest::newRow("= in the value") << QByteArray("sentry_dsn=https://k@s.example/1?a=b") << "https://k@s.example/1?a=b";
        QTest::newRow("commas are kept") << QByteArray("sentry_dsn=a,b,c") << "a,b,c";
        // Quotes keep the outer blanks that are trimmed from a plain value. The \c inside is no
        // escape and stays as it is.
        QTest::newRow("quoted: the text between the quotes")
            << QByteArray("service_password=\" a;b\\c \"") << " a;b\\c ";
        QTest::newRow("quoted: escaped quote and backslash")
            << QByteArray("service_password=\"a\\\"b\\\\c\"") << "a\"b\\c";
        // One character cannot be both the opening and the closing quote, so nothing is stripped.
        QTest::newRow("a lone quote is taken as written") << QByteArray("service_password=\"") << "\"";
        QTest::newRow("Cyrillic") << QByteArray("service_password=пароль;1") << "пароль;1";
        // The section line adds no prefix: the key is still found as service_password.
        QTest::newRow("under [General]") << QByteArray("[General]\nservice_password=x;y") << "x;y";
        // The carriage return stands before the line end and must not become part of the value.
        QTest::newRow("Windows line ends") << QByteArray("service_password=x;y\r\n") << "x;y";
    }

    void settingsFileValuesAreTakenAsWritten()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, value);
        QTemporaryDir dir;
        const QString path = dir.path() + "/guest-screen.conf";
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // Two comment lines come before each tested line, so both comment signs are also exercised
        // in a file that holds a value.
        out.write("# the settings of this POS\n; a comment\n" + line + "\n");
        out.close();
        const ConfigProduct config = ConfigProduct::fromSources(path, QProcessEnvironment());
        // The table has no column for the key, so it is told from the line itself. A row that uses
        // a third key needs a change here.
        const QString key = line.contains("sentry_dsn") ? QStringLiteral("sentry_dsn") : QStringLiteral("service_password");
        QCOMPARE(config.setting(key), value);
        QCOMPARE(config.fileError(), QString());
    }

    void settingsFileComments_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("value");
        QTest::newRow("# at the line start") << QByteArray("#service_password=a\n") << QString();
        // The blank before the semicolon matters: a comment may be indented.
        QTest::newRow("; at the line start") << QByteArray(" ;service_password=a\n") << QString();
        QTest::newRow("the last of two lines wins") << QByteArray("service_password=a\nservice_password=b\n") << "b";
        QTest::newRow("a line without =") << QByteArray("service_password\n") << QString();
    }

    void settingsFileComments()
    {
        QFETCH(QByteArray, content);
        // value() gives a null QString for a key that was not parsed, which is what the rows with
        // QString() expect.
        QTEST(SettingsFile::parse(content).value(QStringLiteral("service_password")), "value");
    }

    void startNotes_data()
    {
        QTest::addColumn<QString>("file");       // "" none, "ok" a readable file, "missing", "dir"
        QTest::addColumn<int>("source");
        QTest::addColumn<QString>("port");
        QTest::addColumn<bool>("error");
        QTest::addColumn<QString>("text");
        // The columns hold int, so the enum values are cast here and cast back in startNotes().
        const int option = int(ConfigProduct::FileSource::Option);
        const int fallback = int(ConfigProduct::FileSource::Default);
        QTest::newRow("the file in use") << "ok" << option << QString() << false << "Settings file [";
        // A missing file is no error when its path is just the default, but it is one in the next
        // row, where an option named it. The source passed along makes the difference, not the
        // path.
        QTest::newRow("no file where the platform keeps one")
            << "missing" << fallback << QString() << false << "does not exist: settings from the environment only";
        QTest::newRow("a named file that is missing")
            << "missing" << option << QString() << true << "cannot be read (no such file)";
        // The expected text ends at the open bracket, as the reason for a folder is left open.
        QTest::newRow("a named file that cannot be read") << "dir" << option << QString() << true << "cannot be read (";
        QTest::newRow("health_port not a port")
            << "ok" << option << "metrics" << true << "Health pages are off: health_port [metrics] is not a port (1 to 65535)";
        QTest::newRow("health_port beyond the ports")
            << "ok" << option << "70000" << true << "Health pages are off: health_port [70000] is not a port";
    }

    void startNotes()
    {
        QFETCH(QString, file);
        QFETCH(int, source);
        QFETCH(QString, port);
        QFETCH(bool, error);
        QFETCH(QString, text);
        QTemporaryDir dir;
        QString path = dir.path() + "/guest-screen.conf";
        // "missing" falls through both branches, so the path names nothing. The file written here
        // is closed at the end of its block, before the settings are read.
        if (file == "ok") {
            QFile out(path);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write("loki_user=ops\n");
        } else if (file == "dir") {
            QVERIFY(QDir(dir.path()).mkdir("guest-screen.conf"));
        }
        QProcessEnvironment environment;
        if (!port.isEmpty()) {
            environment.insert("GUEST_SCREEN_HEALTH_PORT", port);
        }
        const ConfigProduct config =
            ConfigProduct::fromSources(path, environment, ConfigProduct::FileSource(source));
        // One configuration can give several notes, such as one for the file and one for the port.
        // The test looks for the note that holds the text and compares the error flag of that one;
        // the other notes are gathered for the failure message.
        bool found = false;
        QStringList all;
        for (const Config::Note &note : config.startNotes()) {
            all.append(note.text);
            if (note.text.contains(text)) {
                found = true;
                QCOMPARE(note.error, error);
            }
        }
        QVERIFY2(found, qPrintable(all.join('\n')));
    }


    // The sample installed with the package names every key, each commented out, so a copy of
    // it sets nothing until the integrator says so.
    void sampleNamesEveryKey()
    {
        QFile sample(QStringLiteral(GUEST_SCREEN_TEST_DATA "/../../packaging/guest-screen.conf.sample"));
        QVERIFY(sample.open(QIODevice::ReadOnly));
        const QByteArray content = sample.readAll();
        const QString text = QString::fromUtf8(content);
        for (const QString &key : ConfigProduct::settingKeys()) {
            // The spelling is fixed: for a key loki_user a line must start with "# loki_user =",
            // with one blank on either side of the name.
            const QRegularExpression line(QStringLiteral("^# %1 =").arg(key), QRegularExpression::MultilineOption);
            QVERIFY2(line.match(text).hasMatch(), qPrintable(key));
        }
        // Parsing the raw bytes shows that no line is left active: a single key without its #
        // would make the result non-empty.
        QVERIFY(SettingsFile::parse(content).isEmpty());
    }

    void launchOptions_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("windowed");
        QTest::addColumn<int>("screen");
        QTest::addColumn<QString>("configFile");
        QTest::addColumn<QStringList>("payload");
        QTest::addColumn<QStringList>("unknown");
        QTest::newRow("nothing") << QStringList{} << false << -1 << QString() << QStringList{} << QStringList{};
        // A payload may arrive in several pieces. The program's own options are taken out from
        // between them, and the pieces {"a": and 1} keep their order.
        QTest::newRow("own options are taken out in any position")
            << QStringList{"{\"a\":", "--windowed", "1}", "--screen=2", "--config=/etc/gs.conf"} << true << 2
            << "/etc/gs.conf" << QStringList{"{\"a\":", "1}"} << QStringList{};
        // The -1 in the screen column means that no screen was set; it comes from value_or(-1) in
        // the test, not from the rejected argument.
        QTest::newRow("a malformed own option is set aside")
            << QStringList{"--screen=-1", "{}"} << false << -1 << QString() << QStringList{"{}"}
            << QStringList{"--screen=-1"};
        QTest::newRow("an empty screen is set aside")
            << QStringList{"--screen=", "{}"} << false << -1 << QString() << QStringList{"{}"}
            << QStringList{"--screen="};
        // The object opened in the first piece closes in the last, so --verbose lies within it and
        // is data. In the next row {} is already complete, and the same --verbose is reported as
        // unknown.
        QTest::newRow("other pieces starting with -- stay in the payload")
            << QStringList{"{\"name\":\"A", "--verbose", "--B\"}"} << false << -1 << QString()
            << QStringList{"{\"name\":\"A", "--verbose", "--B\"}"} << QStringList{};
        QTest::newRow("an option outside the payload that the program does not know")
            << QStringList{"{}", "--verbose"} << false << -1 << QString() << QStringList{"{}"}
            << QStringList{"--verbose"};
        // The path is not taken as the value of --config: it is left over as a payload argument,
        // and the file stays unset.
        QTest::newRow("--config needs its file after =")
            << QStringList{"--config", "/etc/gs.conf"} << false << -1 << QString() << QStringList{"/etc/gs.conf"}
            << QStringList{"--config"};
        // The first } stands within an open text, so the object goes on and --x"} belongs to it.
        // Counting braces without following the quotes would end the payload too early.
        QTest::newRow("a brace inside a text does not close the payload")
            << QStringList{"{\"name\":\"}", "--x\"}"} << false << -1 << QString()
            << QStringList{"{\"name\":\"}", "--x\"}"} << QStringList{};
    }

    // A monitor by its output name, which stays right after a replug.
    void screenByName()
    {
        // --screen fills one of two fields: a number such as 2 goes to screen, and a name goes to
        // screenName while screen stays unset.
        const LaunchOptions options = LaunchOptions::parse({QStringLiteral("--screen=HDMI-1"), QStringLiteral("{}")});
        QCOMPARE(options.screenName, QStringLiteral("HDMI-1"));
        QVERIFY(!options.screen);
        QVERIFY(options.unknownOptions.isEmpty());
        QCOMPARE(options.payloadArguments, QStringList{QStringLiteral("{}")});
    }

    // The design check is an own option without a value, in any position.
    void checkDesign_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("checkDesign");
        QTest::addColumn<QStringList>("unknown");
        QTest::newRow("alone") << QStringList{"--check-design"} << true << QStringList{};
        QTest::newRow("with the previews' inputs")
            << QStringList{"--build-config=/tmp/label.json", "--check-design", "--preview-samples=/tmp/samples"} << true
            << QStringList{};
        // The value makes the option malformed, so it is listed as unknown, yet the flag is set
        // all the same. The flag alone does not tell that the arguments were in order.
        QTest::newRow("with a value") << QStringList{"--check-design=all"} << true << QStringList{"--check-design=all"};
        QTest::newRow("not asked") << QStringList{"--render-previews=/tmp/p"} << false << QStringList{};
    }

    void checkDesign()
    {
        QFETCH(QStringList, arguments);
        const LaunchOptions options = LaunchOptions::parse(arguments);
        QTEST(options.checkDesign, "checkDesign");
        QTEST(options.unknownOptions, "unknown");
        // Neither the known options nor the malformed one may end up among the payload pieces.
        QVERIFY(options.payloadArguments.isEmpty());
    }

    void launchOptions()
    {
        QFETCH(QStringList, arguments);
        const LaunchOptions options = LaunchOptions::parse(arguments);
        QTEST(options.windowed, "windowed");
        // screen is optional; -1 stands for unset and cannot clash with a given index, since
        // --screen=-1 is refused.
        QTEST(options.screen.value_or(-1), "screen");
        QTEST(options.configFile, "configFile");
        QTEST(options.payloadArguments, "payload");
        QTEST(options.unknownOptions, "unknown");
    }
};

GS_TEST_GUILESS_MAIN(TestConfig)
#include "test_config.moc"
