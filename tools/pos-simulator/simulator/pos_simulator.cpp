/*
 * Builds the parts of the simulator around shared objects and brings them up in a fixed order.
 * start() opens the port, compiles the scenarios with the resulting address, creates the token
 * issuer, plugin state, backend, player and controls, registers the routes, writes the state files
 * and finally starts the player if asked. Most steps use what an earlier one produced, so they
 * cannot be reordered freely. The library and the accessors that dereference these parts can be
 * used only after start() has created them.
 */
#include "simulator/pos_simulator.h"

#include "backend/payload_service.h"
#include "backend/token_endpoint.h"
#include "broker/rabbit_broker_channel.h"
#include "images/image_server.h"
#include "plugin/frame_publisher.h"
#include "scenario/scenario_error.h"
#include "support/logger/logger_extension.h"

#include <QDir>
#include <QSaveFile>
#include <QUuid>

namespace {

BrokerAddress brokerAddress(const SimulatorSettings &settings)
{
    return BrokerAddress{settings.brokerHost, settings.brokerPort, settings.brokerVhost, settings.brokerUser,
                         settings.brokerPassword};
}

// QSaveFile writes to a temporary file and puts it in place on commit(), so a reader does not meet
// a half-written file. If a step fails, an existing file at the path keeps its old content.
void writeFile(const QString &path, const QByteArray &content)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        throw SimulatorStartError((path + QStringLiteral(": cannot be written: ") + file.errorString()).toStdString());
    }
}

} // namespace

PosSimulator::PosSimulator(SimulatorSettings settings, std::shared_ptr<BrokerChannel> broker)
    : m_settings(std::move(settings)), m_broker(std::move(broker))
{
    // The address is taken from m_settings because the parameter has already been moved from.
    if (!m_broker) {
        m_broker = std::make_shared<RabbitBrokerChannel>(brokerAddress(m_settings));
    }
}

PosSimulator::~PosSimulator() = default;

void PosSimulator::start(bool play)
{
    logI(QStringLiteral("Настройки: ") + m_settings.toLogText());
    // Listening comes first because port 0 gets its real number here, and the scenarios compiled
    // next carry image addresses built from baseUrl().
    if (!m_server.listenOnLoopback(m_settings.httpPort)) {
        throw SimulatorStartError(
            QStringLiteral("cannot listen on 127.0.0.1:%1 (in use, or not allowed)").arg(m_settings.httpPort).toStdString());
    }
    try {
        m_library.emplace(ScenarioLibrary::load(m_settings.scenarios, baseUrl() + QStringLiteral("/images")));
    } catch (const ScenarioError &error) {
        throw SimulatorStartError(error.what());
    }
    const Restaurant &restaurant = m_library->restaurant();

    TerminalConfigData config;
    config.sessionTimeoutMinutes = m_settings.sessionTimeoutMinutes;
    // With no PIN set, the field keeps its initial state instead of receiving an empty text.
    if (!m_settings.settingsPin.isEmpty()) {
        config.settingsPin = m_settings.settingsPin;
    }
    m_tokens = std::make_shared<TokenIssuer>(std::chrono::seconds(m_settings.tokenLifetimeSeconds));
    m_plugin = std::make_shared<PluginState>(restaurant.pluginTerminalId(), restaurant.pluginComponentName(),
                                             m_library->compiler().idleContext(), config);
    // The constructor above already received the first terminal, so counting starts at 2: with
    // three terminals, numbers 2 and 3 are added.
    for (int number = 2; number <= m_settings.pluginTerminals; ++number) {
        m_plugin->addTerminal(launchPayload(number).connection.terminalId);
    }
    m_backend = std::make_shared<TerminalBackend>(m_tokens, m_broker, brokerAddress(m_settings), m_plugin);
    auto publisher = std::make_shared<FramePublisher>(m_plugin, m_broker);
    m_player = std::make_shared<ScenarioPlayer>(m_library->scenarios(), publisher,
                                                ScenarioPlayer::Options{m_settings.speed, m_settings.loop});
    auto outages = std::make_shared<OutageGate>();
    // The callback holds its own reference to the gate and asks for the delay at each call, so a
    // later change takes effect. The same gate is also a route and is handed to the controls.
    m_backend->setSubscribeAnswerDelay([outages] { return outages->subscribeAnswerDelay(); });
    m_control = std::make_shared<ControlApi>(m_player, m_plugin, m_tokens, m_backend, outages);

    m_server.addRoute(outages);
    m_server.addRoute(std::make_shared<TokenEndpoint>(
        ServiceAccount{m_settings.authRealm, m_settings.authClientId, m_settings.authUserName, m_settings.servicePassword},
        m_tokens));
    m_server.addRoute(m_backend);
    m_server.addRoute(std::make_shared<PayloadService>(m_tokens, restaurant));
    m_server.addRoute(std::make_shared<ImageServer>(ImageGenerator(restaurant)));
    m_server.addRoute(m_control);

    // The files are written once the routes are registered and before playing starts, so a failure
    // here throws without a scenario having begun.
    writeStateFiles();
    logI(QStringLiteral("Слушаю %1: токены /realms/%2/protocol/openid-connect/token, терминалы /api/v1/terminals/, "
                        "payload /api/v1/payload/<код>, картинки /images/, управление /simulator/")
             .arg(baseUrl(), m_settings.authRealm));
    logI(QStringLiteral("Плагин POS terminalId[%1] component[%2], коды подключения [%3]")
             .arg(restaurant.pluginTerminalId(), restaurant.pluginComponentName(),
                  QStringList(restaurant.payloadCodes.keys()).join(QStringLiteral(", "))));
    if (play) {
        m_player->start();
    }
}

const PayloadData &PosSimulator::launchPayload() const
{
    return m_library->restaurant().launchPayload;
}

// Numbers of 1 and below give the first terminal's payload unchanged.
PayloadData PosSimulator::launchPayload(int number) const
{
    PayloadData payload = launchPayload();
    if (number <= 1) {
        return payload;
    }
    // The further terminals' ids are derived from the first's, so that they stay the same from
    // run to run.
    const auto derived = [number](const QString &id) {
        // A version 5 UUID depends only on its namespace, here the first terminal's id, and a
        // name, here the number as text. The id must itself be a UUID: one that does not parse
        // becomes the null UUID, and the result then depends on the number alone.
        return QUuid::createUuidV5(QUuid::fromString(id), QString::number(number)).toString(QUuid::WithoutBraces);
    };
    payload.connection.terminalId = derived(payload.connection.terminalId);
    payload.terminalInfo.terminal.id = derived(payload.terminalInfo.terminal.id);
    payload.terminalInfo.terminal.name += QStringLiteral(" (%1)").arg(number);
    return payload;
}

void PosSimulator::writeStateFiles() const
{
    if (m_settings.stateDir.isEmpty()) {
        return;
    }
    // mkpath() also succeeds when the folder already exists.
    if (!QDir().mkpath(m_settings.stateDir)) {
        throw SimulatorStartError((m_settings.stateDir + QStringLiteral(": cannot be created")).toStdString());
    }
    const QDir dir(m_settings.stateDir);
    writeFile(dir.filePath(QStringLiteral("launch_payload.json")), JsonText::dumpUtf8(launchPayload().toJson()) + '\n');
    // One terminal writes no numbered files. With three, launch_payload_1.json to
    // launch_payload_3.json are written, the first repeating launch_payload.json.
    for (int number = 1; m_settings.pluginTerminals > 1 && number <= m_settings.pluginTerminals; ++number) {
        writeFile(dir.filePath(QStringLiteral("launch_payload_%1.json").arg(number)),
                  JsonText::dumpUtf8(launchPayload(number).toJson()) + '\n');
    }
    // Written last: its presence tells a script that the simulator is ready.
    writeFile(dir.filePath(QStringLiteral("base_url")), baseUrl().toUtf8() + '\n');
}
