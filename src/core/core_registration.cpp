#include "core/core_registration.h"

#include "core/api/auth_rest_client.h"
#include "core/api/payloads_rest_client.h"
#include "core/api/terminals_rest_client.h"
#include "quorel/services/service_quorel_build_config.h"
#include "quorel/services/service_quorel_design.h"
#include "core/services/dish_images/shared_image_file_cache.h"
#include "core/services/health/health_endpoint.h"
#include "core/services/link_registrations.h"
#include "core/services/service_link_bring_up.h"
#include "core/services/log_sender_output.h"
#include "core/services/service_app_context.h"
#include "core/services/service_assets.h"
#include "core/services/service_auth.h"
#include "core/services/service_connection_health.h"
#include "core/services/service_device.h"
#include "core/services/service_dish_images.h"
#include "core/services/service_log_sender.h"
#include "core/services/service_payloads.h"
#include "core/services/service_rabbit.h"
#include "core/services/service_reconnect_manager.h"
#include "core/services/service_terminals.h"
#include "core/tools/tools_mapper_decimal.h"
#include "configs/config.h"
#include "support/app/support_di.h"
#include "support/di/service_registry.h"
#include "support/events/tools_event_bus.h"
#include "support/images/base_cache_manager.h"
#include "support/reporting/sentry_error_reporter.h"
#include "support/storage/tools_storage.h"
#include "support/wrappers/wrapper_package_info.h"

namespace {

// The screen's own terminal id, the "guest_id" label of the shipped logs; read at send time.
QString terminalIdForLogs()
{
    return di::get<ServiceTerminals>()->terminalId();
}

} // namespace

QCoro::Task<> registerCore(ServiceRegistry &registry, CoreEdges edges)
{
    // Remote log shipping: its service (with `shipLogs` its output goes to the logger, below).
    if (edges.logSender) {
        registry.registerLazySingleton<ServiceLogSender>([] {
            return std::make_shared<ServiceLogSender>(di::get<Config>(), di::get<ServiceAppContext>(), terminalIdForLogs);
        });
    }

    // The error reporter is the Sentry client (the program hands it to the support library as its
    // reporter). It keeps what is reported until start-up starts it (or finds it switched off).
    registry.registerLazySingleton<SentryErrorReporter>([] { return std::make_shared<SentryErrorReporter>(); });

    // The package information read by init stays available: one instance from now on.
    registry.registerLazySingleton<WrapperPackageInfo>([] { return std::make_shared<WrapperPackageInfo>(); });

    registry.registerLazySingleton<ServiceAssets>(
        [] { return std::make_shared<ServiceAssets>(di::get<ServiceQuorelBuildConfig>(), di::get<ToolsEventBus>()); });
    registry.registerLazySingleton<ServiceDishImages>([] {
        return std::make_shared<ServiceDishImages>(
            std::make_shared<SharedImageFileCache>(di::get<BaseCacheManager>()), di::get<ServiceQuorelDesign>(),
            di::get<ToolsEventBus>(),
            ServiceDishImages::readConcurrentFetches(
                di::get<ToolsStorage>()->getStringNullable(ServiceDishImages::keyConcurrentFetches)));
    });
    registry.registerLazySingleton<ServiceAuth>([] { return std::make_shared<ServiceAuth>(LinkRegistrations::authCollaborators()); });
    registry.registerLazySingleton<ServicePayloads>([] { return std::make_shared<ServicePayloads>(di::get<ToolsStorage>()); });
    registry.registerLazySingleton<ServiceAppContext>([] { return std::make_shared<ServiceAppContext>(di::get<ToolsEventBus>()); });
    registry.registerLazySingleton<ServiceDevice>([] { return std::make_shared<ServiceDevice>(di::get<ToolsStorage>()); });
    LinkRegistrations::registerLinkServices(registry);
    if (edges.offlineLink) {
        registry.registerLazySingleton<ServiceLinkBringUp>(
            [] { return std::make_shared<ServiceLinkBringUp>(ServiceLinkBringUp::Steps::offline()); });
    }
    // The health pages, started by the application when a port is set.
    registry.registerLazySingleton<HealthEndpoint>([] {
        return std::make_shared<HealthEndpoint>(
            di::get<Config>()->healthPort(),
            HealthEndpoint::Sources{di::get<ServiceConnectionHealth>(), di::get<ServiceRabbit>(),
                                    di::get<ServiceReconnectManager>(), di::get<WrapperPackageInfo>()->versionLabel(),
                                    di::get<ServiceTerminals>()});
    });
    registry.registerLazySingleton<AuthRestClient>([] { return std::make_shared<AuthRestClient>(di::get<Config>()); });
    registry.registerLazySingleton<PayloadsRestClient>([] { return std::make_shared<PayloadsRestClient>(di::get<Config>(), di::get<ServiceAuth>()); });
    registry.registerLazySingleton<TerminalsRestClient>([] { return std::make_shared<TerminalsRestClient>(di::get<Config>(), di::get<ServiceAuth>()); });
    registry.registerLazySingleton<ToolsMapperDecimal>([] { return std::make_shared<ToolsMapperDecimal>(); });

    // The log sender's output handed to the logger, once what the sender is built with is
    // registered.
    if (edges.shipLogs && edges.logSender) {
        support_di::LogOutputs shipping;
        shipping.push_back(std::make_shared<LogSenderOutput>(registry.get<ServiceLogSender>()));
        co_await support_di::registerLogger(false, {}, std::move(shipping));
    }
}
