#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <stdexcept>

// A setting that cannot be used: an unknown option, a number that is not one.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The simulator's settings: `--key=value` options on the command line, else the environment
// variable POS_SIMULATOR_<KEY> (key in capitals, dashes as underscores), else the default.
// Secrets (the service password, the broker password, the settings PIN) have no default.
class SimulatorSettings {
public:
    // Loopback port of the HTTP side; 0 picks a free one.
    quint16 httpPort = 0;
    // Folder the simulator writes its address and the launch payload into once it listens
    // ("" writes nothing): base_url, launch_payload.json.
    QString stateDir;

    // Broker that the screen is sent to and that the player publishes to.
    QString brokerHost = QStringLiteral("127.0.0.1");
    quint16 brokerPort = 5672;
    QString brokerVhost = QStringLiteral("/");
    QString brokerUser;
    QString brokerPassword;

    // Account that the token endpoint accepts.
    QString authRealm = QStringLiteral("master");
    QString authClientId = QStringLiteral("services-cli");
    QString authUserName = QStringLiteral("guest-screen-app");
    QString servicePassword;
    // Life time of an access token; after it the backend answers 401 and the screen renews.
    int tokenLifetimeSeconds = 300;

    // Terminal configuration handed out with connect.
    int sessionTimeoutMinutes = 240;
    QString settingsPin;

    // A folder with restaurant.json and *.scenario.json files, or one scenario file.
    QString scenarios = QStringLiteral(POS_SIMULATOR_SCENARIO_DIR);
    // Scenario delays are divided by this.
    double speed = 1.0;
    // Start over after the last scenario.
    bool loop = true;
    // POS terminals the plugin runs on, each launching one guest screen (the fleet benchmark
    // binds a hundred screens); beyond the first, their launch payloads are written as
    // launch_payload_<n>.json into the state folder.
    int pluginTerminals = 1;

    // Throws SettingsError for an unknown option or a value that cannot be read.
    static SimulatorSettings fromSources(const QStringList &arguments, const QProcessEnvironment &environment);

    // The settings for a log line, secrets as three asterisks.
    QString toLogText() const;
    static QString usage();
};
