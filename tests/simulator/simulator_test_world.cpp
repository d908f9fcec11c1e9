/*
 * Builds the started simulator that tests talk to and fetches its tokens over HTTP, the way a
 * client does.
 */
#include "simulator_test_world.h"

#include <stdexcept>

SimulatorSettings SimulatorTestWorld::defaultSettings()
{
    SimulatorSettings settings;
    settings.servicePassword = kPassword;
    settings.settingsPin = kPin;
    settings.brokerUser = QStringLiteral("screen-user");
    settings.brokerPassword = QStringLiteral("screen-broker-secret");
    settings.brokerPort = 5999;
    settings.tokenLifetimeSeconds = 300;
    settings.sessionTimeoutMinutes = 10;
    return settings;
}

SimulatorTestWorld::SimulatorTestWorld(SimulatorSettings settings, std::shared_ptr<BrokerChannel> channel)
{
    // broker is filled only when the channel is made here. When a test passes its own channel,
    // broker stays null and must not be used.
    if (!channel) {
        broker = std::make_shared<RecordingBrokerChannel>();
        channel = broker;
    }
    simulator = std::make_unique<PosSimulator>(std::move(settings), channel);
    simulator->start(false);
}

QUrl SimulatorTestWorld::url(const QString &pathAndQuery) const
{
    return QUrl(simulator->baseUrl() + pathAndQuery);
}

QString SimulatorTestWorld::token()
{
    // The test password contains a space, a plus and a hash. In a form an unencoded plus is read
    // as a space, so the password has to be percent-encoded to arrive unchanged.
    const QByteArray form = "grant_type=password&client_id=services-cli&username=guest-screen-app&password="
        + QUrl::toPercentEncoding(kPassword);
    const HttpAnswer answer = httpRequest("POST", url(QStringLiteral("/realms/master/protocol/openid-connect/token")), form,
                                          {{"Content-Type", "application/x-www-form-urlencoded"}});
    if (answer.status != 200) {
        throw std::runtime_error("the token endpoint refused the test account");
    }
    return JsonText::toQString(answer.json()["access_token"].get<std::string>());
}
