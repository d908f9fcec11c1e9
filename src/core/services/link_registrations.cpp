/*
 * Wires the services of the terminal link together in the service registry. The registration
 * stores factories, and each factory fetches what its service needs and connects its signals. The
 * terminal service, the broker consumer and the reconnect manager depend on one another: the
 * manager is given the other two directly, while they reach it, and each other, by a lookup at the
 * time of the call or through a signal. This keeps a factory from asking for a service that is
 * still being built.
 */
#include "core/services/link_registrations.h"

#include "core/api/auth_rest_client.h"
#include "core/api/terminals_rest_client.h"
#include "core/services/amqp_service.h"
#include "core/services/service_app_context.h"
#include "core/services/service_auth.h"
#include "core/services/service_connection_health.h"
#include "core/services/service_device.h"
#include "core/services/service_link_bring_up.h"
#include "core/services/service_payloads.h"
#include "core/services/service_rabbit.h"
#include "core/services/service_reconnect_manager.h"
#include "core/services/service_terminals.h"
#include "configs/config.h"
#include "support/async/run_detached.h"
#include "support/di/service_registry.h"
#include "support/storage/tools_storage.h"
#include "support/ui/alert_presenter.h"
#include "support/ui/progress_presenter.h"
#include "support/wrappers/wrapper_package_info.h"

namespace LinkRegistrations {

BrokerTls brokerTls(const Config &config)
{
    // A broker_tls that is none of the three is reported at start (App) and read as "auto".
    return BrokerTls{BrokerTls::parse(config.brokerTls()).value_or(BrokerTls::Mode::Auto), config.brokerCaFile().trimmed()};
}

ServiceTerminals::Collaborators terminalsCollaborators()
{
    auto config = di::get<Config>();
    // What is fetched directly here exists before the terminal service does, so none of it may ask
    // for the terminal service while being built. The reconnect manager must stay behind a
    // function: its own factory fetches the terminal service, and a direct fetch would go round in
    // a circle.
    return ServiceTerminals::Collaborators{
        .isRebuildIdle = [] { return di::get<ServiceReconnectManager>()->isIdle(); },
        .componentKey = config->componentKey(),
        .defaultSettingsPin = config->defaultSettingsPin(),
        .storage = di::get<ToolsStorage>(),
        .device = di::get<ServiceDevice>(),
        .payloads = di::get<ServicePayloads>(),
        .auth = di::get<ServiceAuth>(),
        .client = di::get<TerminalsRestClient>(),
        .contexts = di::get<ServiceAppContext>(),
        .health = di::get<ServiceConnectionHealth>(),
        .rabbit = [] { return di::get<ServiceRabbit>(); },
        .packageInfo = [] { return di::get<WrapperPackageInfo>(); },
        .alerts = [] { return di::get<AlertPresenter>(); },
        .progress = [] { return di::get<ProgressPresenter>(); },
    };
}

ServiceAuth::Collaborators authCollaborators()
{
    // Only the progress presenter is looked up when used; the other four are fetched before the
    // service is made.
    return ServiceAuth::Collaborators{
        .storage = di::get<ToolsStorage>(),
        .payloads = di::get<ServicePayloads>(),
        .client = di::get<AuthRestClient>(),
        .config = di::get<Config>(),
        .progress = [] { return di::get<ProgressPresenter>(); },
    };
}

// The order of the registrations is free, as the factories run later: the first one already names
// the reconnect manager registered further down. Services used but not registered here, such as
// Config and ServicePayloads, must be in the registry before a factory that needs them runs.
void registerLinkServices(ServiceRegistry &registry)
{
    registry.registerLazySingleton<ServiceTerminals>([] {
        auto terminals = std::make_shared<ServiceTerminals>(terminalsCollaborators());
        // The manager is looked up when the signal comes, not when it is connected. There is no
        // receiver object, so the lambda runs directly in the emitting thread and the connection
        // lasts as long as the terminal service.
        QObject::connect(terminals.get(), &ServiceTerminals::rebuildWanted,
                         [](const QString &reason) { di::get<ServiceReconnectManager>()->requestFullReconnect(reason); });
        // Never throws; runs on by itself.
        QObject::connect(terminals.get(), &ServiceTerminals::fullRebuildDue,
                         [](const QString &source) { runDetached(di::get<ServiceReconnectManager>()->runFullReconnect(source), QStringLiteral("ServiceReconnectManager.runFullReconnect")); });
        return terminals;
    });
    registry.registerLazySingleton<ServiceConnectionHealth>([] { return std::make_shared<ServiceConnectionHealth>(); });
    registry.registerLazySingleton<ServiceRabbit>([] {
        // The values are given by position and must keep the order of the members. The terminal id
        // is a function, so it is asked for anew at each use, while the component key is read once
        // here.
        auto rabbit = std::make_shared<ServiceRabbit>(ServiceRabbit::Collaborators{
            [] { return di::get<ServiceTerminals>()->terminalId(); }, di::get<Config>()->componentKey(), di::get<AmqpService>(),
            di::get<ServiceConnectionHealth>(), di::get<ServicePayloads>(), di::get<ServiceAppContext>(),
            brokerTls(*di::get<Config>())});
        QObject::connect(rabbit.get(), &ServiceRabbit::rebuildWanted,
                         [](const QString &reason) { di::get<ServiceReconnectManager>()->requestFullReconnect(reason); });
        QObject::connect(rabbit.get(), &ServiceRabbit::repeatWanted,
                         [](const QString &reason) { di::get<ServiceReconnectManager>()->requestRepeat(reason); });
        // Settings that arrive through the broker go to the terminal service by this signal, so
        // the consumer needs no pointer to it.
        QObject::connect(rabbit.get(), &ServiceRabbit::configReceived,
                         [](const TerminalConfigData &config) { di::get<ServiceTerminals>()->updateConfig(config); });
        return rabbit;
    });
    registry.registerLazySingleton<ServiceReconnectManager>([] {
        // Kept in a variable because it is needed twice: as a collaborator of the manager and as
        // the sender of the signal connected below.
        auto terminals = di::get<ServiceTerminals>();
        auto manager = std::make_shared<ServiceReconnectManager>(ServiceReconnectManager::Collaborators{
            di::get<ServiceRabbit>(), terminals, di::get<ServicePayloads>(), di::get<ServiceConnectionHealth>()});
        // Connected here, not where the terminal service is built: a manager that was never made
        // has nothing pending, and forgetting the connection (at disposal too) must not make one.
        std::weak_ptr<ServiceReconnectManager> weak = manager;
        // The lambda holds the manager weakly, as a shared pointer would keep it alive for as long
        // as the terminal service's connection lasts. Once the manager is gone the lock gives null
        // and nothing is cancelled.
        QObject::connect(terminals.get(), &ServiceTerminals::connectionForgotten, [weak] {
            if (auto pending = weak.lock()) {
                pending->cancelPending();
            }
        });
        return manager;
    });
    // The home screen's link check, over the link services.
    registry.registerLazySingleton<ServiceLinkBringUp>([] {
        // Fetches the payload, auth and terminal services, so they exist before the link check
        // does.
        return std::make_shared<ServiceLinkBringUp>(
            ServiceLinkBringUp::Steps::of(di::get<ServicePayloads>(), di::get<ServiceAuth>(), di::get<ServiceTerminals>()));
    });
    // The one broker session of the program.
    registry.registerLazySingleton<AmqpService>([] { return std::make_shared<AmqpService>(); });
}

} // namespace LinkRegistrations
