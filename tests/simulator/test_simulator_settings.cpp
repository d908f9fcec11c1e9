/*
 * Checks how SimulatorSettings::fromSources turns command-line arguments and environment variables
 * into settings, and how toLogText prints them. A value is taken from its option first, then from
 * its variable, then from the default; input that cannot be used throws SettingsError. Both
 * sources are passed in as arguments, so each test states its full input and the variables of the
 * machine it runs on play no part.
 */
#include "settings/simulator_settings.h"
#include "test_main.h"

#include <QtTest>

class TestSimulatorSettings : public QObject {
    Q_OBJECT

private slots:
    void defaultsHaveNoSecrets()
    {
        const SimulatorSettings settings = SimulatorSettings::fromSources({}, QProcessEnvironment());
        // Port 0 asks the system for a free port when listening, whereas the broker's port must be
        // a real one, from 1 to 65535.
        QCOMPARE(settings.httpPort, quint16(0));
        QCOMPARE(settings.brokerHost, QStringLiteral("127.0.0.1"));
        QCOMPARE(settings.brokerPort, quint16(5672));
        QCOMPARE(settings.authRealm, QStringLiteral("master"));
        QCOMPARE(settings.authClientId, QStringLiteral("services-cli"));
        QCOMPARE(settings.authUserName, QStringLiteral("guest-screen-app"));
        QVERIFY(settings.servicePassword.isEmpty());
        QVERIFY(settings.brokerPassword.isEmpty());
        QVERIFY(settings.settingsPin.isEmpty());
        QCOMPARE(settings.scenarios, QStringLiteral(POS_SIMULATOR_SCENARIO_DIR));
        QCOMPARE(settings.speed, 1.0);
        QVERIFY(settings.loop);
        QCOMPARE(settings.pluginTerminals, 1);
    }

    void optionsWinOverTheEnvironment()
    {
        QProcessEnvironment environment;
        // The port is set in both places to show which wins: 5674 from the option, not 5673. The
        // password and the token lifetime are set only here and must come through.
        environment.insert(QStringLiteral("POS_SIMULATOR_BROKER_PORT"), QStringLiteral("5673"));
        environment.insert(QStringLiteral("POS_SIMULATOR_SERVICE_PASSWORD"), QStringLiteral("from-env"));
        environment.insert(QStringLiteral("POS_SIMULATOR_TOKEN_LIFETIME"), QStringLiteral("60"));
        // An option and its variable share a name: --broker-port and POS_SIMULATOR_BROKER_PORT are
        // one setting, the variable having the prefix, capitals and underscores.
        const SimulatorSettings settings = SimulatorSettings::fromSources(
            {QStringLiteral("--broker-port=5674"), QStringLiteral("--speed=2.5"), QStringLiteral("--loop=false"),
             QStringLiteral("--settings-pin=1234"), QStringLiteral("--state-dir=/tmp/x=y"),
             QStringLiteral("--plugin-terminals=100")},
            environment);
        QCOMPARE(settings.brokerPort, quint16(5674));
        QCOMPARE(settings.servicePassword, QStringLiteral("from-env"));
        QCOMPARE(settings.tokenLifetimeSeconds, 60);
        QCOMPARE(settings.speed, 2.5);
        QVERIFY(!settings.loop);
        QCOMPARE(settings.settingsPin, QStringLiteral("1234"));
        QCOMPARE(settings.pluginTerminals, 100);
        // Only the first "=" separates the key.
        QCOMPARE(settings.stateDir, QStringLiteral("/tmp/x=y"));
    }

    void unusableSettingsAreRefused_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("environmentName");
        QTest::addColumn<QString>("environmentValue");
        QTest::addColumn<QString>("message");
        // A misspelt option is refused instead of ignored; otherwise the default port would be
        // used without a word.
        QTest::newRow("unknown option") << QStringList{"--brokr-port=1"} << "" << "" << "unknown option [--brokr-port]";
        QTest::newRow("not an option") << QStringList{"scenarios"} << "" << "" << "unexpected argument [scenarios]";
        QTest::newRow("option without value") << QStringList{"--speed"} << "" << "" << "--speed needs a value";
        QTest::newRow("port not a number") << QStringList{"--http-port=eighty"} << "" << "" << "--http-port: expected a whole number";
        // 70000 does not fit a 16-bit port and would wrap to 70000 - 65536 = 4464 if converted
        // unchecked.
        QTest::newRow("port too large") << QStringList{"--broker-port=70000"} << "" << "" << "from 1 to 65535";
        // Frame delays are divided by the speed, so 0 would give no usable delay.
        QTest::newRow("speed zero") << QStringList{"--speed=0"} << "" << "" << "--speed: expected a number above 0";
        QTest::newRow("no plugin terminal") << QStringList{"--plugin-terminals=0"} << "" << "" << "--plugin-terminals: expected a whole number from 1 to 1000";
        QTest::newRow("loop not a switch") << QStringList{"--loop=sometimes"} << "" << "" << "--loop: expected true or false";
        // The message names the variable and not an option, so that the user looks in the right
        // place.
        QTest::newRow("bad value in the environment") << QStringList{} << "POS_SIMULATOR_TOKEN_LIFETIME" << "0"
                                                      << "POS_SIMULATOR_TOKEN_LIFETIME: expected a whole number";
    }

    void unusableSettingsAreRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, environmentName);
        QFETCH(QString, environmentValue);
        QFETCH(QString, message);
        QProcessEnvironment environment;
        if (!environmentName.isEmpty()) {
            environment.insert(environmentName, environmentValue);
        }
        try {
            SimulatorSettings::fromSources(arguments, environment);
            // Reached only when nothing was thrown. Only a SettingsError counts as a refusal;
            // another type is not caught here.
            QFAIL("accepted");
        } catch (const SettingsError &error) {
            QVERIFY2(QString::fromUtf8(error.what()).contains(message), error.what());
        }
    }

    void logTextMasksSecrets()
    {
        SimulatorSettings settings;
        // The fields are set directly, with a different text for each secret, so that a failed
        // check shows which one was printed.
        settings.servicePassword = QStringLiteral("service-secret-1");
        settings.brokerPassword = QStringLiteral("broker-secret-2");
        settings.settingsPin = QStringLiteral("9731");
        settings.brokerUser = QStringLiteral("demo-user");
        const QString text = settings.toLogText();
        QVERIFY(!text.contains(QStringLiteral("service-secret-1")));
        QVERIFY(!text.contains(QStringLiteral("broker-secret-2")));
        QVERIFY(!text.contains(QStringLiteral("9731")));
        // The user name is no secret and stays readable next to the masked password.
        QVERIFY2(text.contains(QStringLiteral("user demo-user password ***")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("settingsPin[***]")), qPrintable(text));
        // An unset secret shows as empty, so that a missing setting is visible.
        QVERIFY(SimulatorSettings().toLogText().contains(QStringLiteral("settingsPin[]")));
    }
};

GS_TEST_GUILESS_MAIN(TestSimulatorSettings)
#include "test_simulator_settings.moc"
