/*
 * Connects the backend clients to loopback fakes and recorders through the process-wide service
 * registry. Construction merges the settings, ties both backends to the token fake and then fills
 * the registry; login() resolves ServiceAuth from it, and destruction empties it for everyone who
 * uses it. closedPort() needs none of this state.
 */
#include "backend_world.h"

#include "core/services/service_auth.h"
#include "configs/config_product.h"
#include "program_wiring.h"
#include "support/di/service_registry.h"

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
    for (auto it = overrides.constBegin(); it != overrides.constEnd(); ++it) {
        settings.insert(it.key(), it.value());
    }
    // The callbacks read the token when called, so one issued after construction counts too. They
    // hold this object's address, so it must outlive their use.
    terminals.setAcceptedToken([this] { return token.currentToken(); });
    payloads.setAcceptedToken([this] { return token.currentToken(); });

    ServiceRegistry::instance().registerSingleton<Config>(std::make_shared<ConfigProduct>(settings));
    registerProgramWiring(TestEdges{
        .alerts = [alerts = alerts] { return std::static_pointer_cast<AlertPresenter>(alerts); },
        .messages = [flushbar = flushbar] { return std::static_pointer_cast<FlushbarPresenter>(flushbar); },
        .progress = [progress = progress] { return std::static_pointer_cast<ProgressPresenter>(progress); },
        .errors = [reporter = reporter] { return std::static_pointer_cast<ErrorReporter>(reporter); },
    });
}

BackendWorld::~BackendWorld()
{
    // The clients go before the fakes they talk to.
    ServiceRegistry::instance().reset();
}

void BackendWorld::login()
{
    // Waiting runs an event loop, so a fake living on this thread can answer meanwhile.
    const auto outcome = QCoro::waitFor(di::get<ServiceAuth>()->getNewToken(false));
    if (!outcome.isSuccess()) {
        qFatal("login against the token fake failed: %s", qPrintable(outcome.error().toString()));
    }
}

quint16 BackendWorld::closedPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    // Read before close(), since a server that no longer listens reports port 0.
    const quint16 port = server.serverPort();
    server.close();
    return port;
}
