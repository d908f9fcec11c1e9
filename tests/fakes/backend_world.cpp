/*
 * Sets up one test's backend: it points the product settings at the fakes' addresses, then fills
 * the shared ServiceRegistry with configuration, storage, recording presenters, services and REST
 * clients. Code under test finds these through the registry, while the test keeps its own hold on
 * the fakes and recorders as members. The terminal and payload fakes ask the token fake for its
 * current token, so a login through ServiceAuth is what makes later requests acceptable to them.
 * Destroying the object resets the whole registry.
 */
#include "backend_world.h"

#include "app/api/auth_rest_client.h"
#include "app/api/payloads_rest_client.h"
#include "app/api/terminals_rest_client.h"
#include "app/services/service_auth.h"
#include "app/services/service_device.h"
#include "app/services/service_payloads.h"
#include "app/services/link_registrations.h"
#include "configs/config_product.h"
#include "support/app/app_paths.h"
#include "support/di/service_registry.h"
#include "support/rest/slow_request_simulation.h"
#include "support/storage/tools_storage.h"
#include "support/tools/tools_flushbar.h"

#include <QCoro/QCoroTask>
#include <QTcpServer>

BackendWorld::BackendWorld(QHash<QString, QString> overrides)
{
    settings = {
        {QStringLiteral("auth_base_url"), token.baseUrl()},
        {QStringLiteral("terminals_base_url"), terminals.baseUrl()},
        {QStringLiteral("payloads_base_url"), payloads.baseUrl()},
        {QStringLiteral("service_password"), kPassword},
    };
    // Inserting under an existing key replaces the default, so an override wins over a fake's
    // address. This has to happen before ConfigProduct is built from the map.
    for (auto it = overrides.constBegin(); it != overrides.constEnd(); ++it) {
        settings.insert(it.key(), it.value());
    }
    // A callback rather than a token value, because no token has been issued yet and a renewed one
    // must count without telling the fakes again.
    terminals.setAcceptedToken([this] { return token.currentToken(); });
    payloads.setAcceptedToken([this] { return token.currentToken(); });

    auto &registry = ServiceRegistry::instance();
    registry.registerSingleton<Config>(std::make_shared<ConfigProduct>(settings));
    auto storage = std::make_shared<ToolsStorage>(AppPaths::settingsFile());
    // Opening the storage is a coroutine; waiting here means that whatever looks it up later finds
    // it already opened.
    QCoro::waitFor(storage->init());
    registry.registerSingleton<ToolsStorage>(storage);
    registry.registerLazySingleton<ToolsFlushbar>([] { return std::make_shared<ToolsFlushbar>(); });
    // Registered under the interface type that the application asks for, yet still the same object
    // as the public member, so what the code under test reports can be read from `alerts`. The
    // next three lines do the same.
    registry.registerSingleton<AlertPresenter>(std::static_pointer_cast<AlertPresenter>(alerts));
    registry.registerSingleton<FlushbarPresenter>(std::static_pointer_cast<FlushbarPresenter>(flushbar));
    registry.registerSingleton<ProgressPresenter>(std::static_pointer_cast<ProgressPresenter>(progress));
    registry.registerSingleton<ErrorReporter>(std::static_pointer_cast<ErrorReporter>(reporter));
    registry.registerLazySingleton<SlowRequestSimulation>([] { return std::make_shared<SlowRequestSimulation>(); });

    registry.registerLazySingleton<ServiceAuth>([] { return std::make_shared<ServiceAuth>(LinkRegistrations::authLinks()); });
    // The storage is looked up inside the factory, so it is needed when the factory runs, not at
    // registration.
    registry.registerLazySingleton<ServicePayloads>([] { return std::make_shared<ServicePayloads>(di::get<ToolsStorage>()); });
    registry.registerLazySingleton<ServiceDevice>([] { return std::make_shared<ServiceDevice>(); });
    registry.registerLazySingleton<AuthRestClient>([] { return std::make_shared<AuthRestClient>(); });
    registry.registerLazySingleton<PayloadsRestClient>([] { return std::make_shared<PayloadsRestClient>(); });
    registry.registerLazySingleton<TerminalsRestClient>([] { return std::make_shared<TerminalsRestClient>(); });
}

BackendWorld::~BackendWorld()
{
    // The clients go before the fakes they talk to.
    ServiceRegistry::instance().reset();
}

void BackendWorld::login()
{
    // Waiting runs an event loop, which lets the token fake in this same thread answer the
    // request.
    const auto outcome = QCoro::waitFor(di::get<ServiceAuth>()->getNewToken(false));
    if (!outcome.isSuccess()) {
        qFatal("login against the token fake failed: %s", qPrintable(outcome.error().toString()));
    }
}

quint16 BackendWorld::closedPort()
{
    // Port 0 makes the system pick an unused port. It is read before close(), since a server that
    // no longer listens reports port 0.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}
