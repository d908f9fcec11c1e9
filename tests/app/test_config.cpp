#include "app/launch_options.h"
#include "configs/config_product.h"
#include "test_main.h"

#include <QTemporaryDir>
#include <QtTest>

class TestConfig : public QObject {
    Q_OBJECT

private slots:
    void environmentWinsOverTheFile()
    {
        QTemporaryDir dir;
        const QString file = dir.path() + "/guest-screen.conf";
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("auth_base_url=https://auth.example/\nloki_user=ops\nterminals_base_url=https://file.example/\n");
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
        if (!value.isNull()) {
            environment.insert("GUEST_SCREEN_HEALTH_PORT", value);
        }
        QCOMPARE(int(ConfigProduct::fromSources(QString(), environment).healthPort()), port);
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
        QTest::newRow("own options are taken out in any position")
            << QStringList{"{\"a\":", "--windowed", "1}", "--screen=2", "--config=/etc/gs.conf"} << true << 2
            << "/etc/gs.conf" << QStringList{"{\"a\":", "1}"} << QStringList{};
        QTest::newRow("a malformed own option is set aside")
            << QStringList{"--screen=x", "{}"} << false << -1 << QString() << QStringList{"{}"}
            << QStringList{"--screen=x"};
        QTest::newRow("other pieces starting with -- stay in the payload")
            << QStringList{"{\"name\":\"A", "--verbose", "--B\"}"} << false << -1 << QString()
            << QStringList{"{\"name\":\"A", "--verbose", "--B\"}"} << QStringList{};
        QTest::newRow("an option outside the payload that the program does not know")
            << QStringList{"{}", "--verbose"} << false << -1 << QString() << QStringList{"{}"}
            << QStringList{"--verbose"};
        QTest::newRow("--config needs its file after =")
            << QStringList{"--config", "/etc/gs.conf"} << false << -1 << QString() << QStringList{"/etc/gs.conf"}
            << QStringList{"--config"};
        QTest::newRow("a brace inside a text does not close the payload")
            << QStringList{"{\"name\":\"}", "--x\"}"} << false << -1 << QString()
            << QStringList{"{\"name\":\"}", "--x\"}"} << QStringList{};
    }

    void launchOptions()
    {
        QFETCH(QStringList, arguments);
        const LaunchOptions options = LaunchOptions::parse(arguments);
        QTEST(options.windowed, "windowed");
        QTEST(options.screen.value_or(-1), "screen");
        QTEST(options.configFile, "configFile");
        QTEST(options.payloadArguments, "payload");
        QTEST(options.unknownOptions, "unknown");
    }
};

GS_TEST_GUILESS_MAIN(TestConfig)
#include "test_config.moc"
