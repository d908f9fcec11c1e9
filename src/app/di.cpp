#include "app/di.h"

#include "app/api/auth_rest_client.h"
#include "app/api/payloads_rest_client.h"
#include "app/api/terminals_rest_client.h"
#include "app/dialogs/widget_alert_presenter.h"
#include "app/libs/quorel_core/services/service_quorel_base_url.h"
#include "app/libs/quorel_core/services/service_quorel_build_config.h"
#include "app/libs/quorel_core/services/service_quorel_debug.h"
#include "app/libs/quorel_core/services/service_quorel_design.h"
#include "app/libs/quorel_core/translate/translate.h"
#include "app/libs/quorel_core/translate/translator_service.h"
#include "app/services/health/health_endpoint.h"
#include "app/services/link_registrations.h"
#include "app/services/service_app_context.h"
#include "app/services/service_assets.h"
#include "app/services/service_auth.h"
#include "app/services/service_connection_health.h"
#include "app/services/service_device.h"
#include "app/services/service_payloads.h"
#include "app/services/service_rabbit.h"
#include "app/services/service_reconnect_manager.h"
#include "app/services/service_terminals.h"
#include "support/ui/service_display_scale.h"
#include "app/services/dish_images/shared_image_file_cache.h"
#include "app/services/service_dish_images.h"
#include "app/services/log_sender_output.h"
#include "app/services/service_log_sender.h"
#include "app/tools/tools_mapper_decimal.h"
#include "configs/config.h"
#include "support/app/support_di.h"
#include "support/rest/slow_request_simulation.h"
#include "support/storage/tools_storage.h"
#include "support/di/service_registry.h"
#include "support/events/tools_event_bus.h"
#include "support/images/base_cache_manager.h"
#include "support/reporting/sentry_error_reporter.h"
#include "support/wrappers/wrapper_package_info.h"

namespace {

// The screen's own terminal id, the "guest_id" label of the shipped logs; read at send time.
QString terminalIdForLogs()
{
    return di::get<ServiceTerminals>()->terminalId();
}

} // namespace

namespace di {

QCoro::Task<> setupDI()
{
    auto &registry = ServiceRegistry::instance();

    // Remote log shipping: its service first, then its output handed to the logger.
    registry.registerLazySingleton<ServiceLogSender>([] { return std::make_shared<ServiceLogSender>(terminalIdForLogs); });
    support_di::LogOutputs additionalOutputs{std::make_shared<LogSenderOutput>(registry.get<ServiceLogSender>())};
    co_await support_di::setupSupportDI(additionalOutputs);
    // The reader of the translation table belongs to the white-label core, above the support
    // library: it joins the support services here.
    registry.registerLazySingleton<TranslatorService>([] { return std::make_shared<TranslatorService>(); });

    // The error reporter is the Sentry client. It keeps what is reported until start-up starts
    // it (or finds it switched off).
    registry.registerLazySingleton<SentryErrorReporter>([] { return std::make_shared<SentryErrorReporter>(); });
    registry.unregister<ErrorReporter>();
    registry.registerLazySingleton<ErrorReporter>(
        [] { return std::static_pointer_cast<ErrorReporter>(di::get<SentryErrorReporter>()); });

    // Alerts are shown as the application's alert dialogs.
    registry.unregister<AlertPresenter>();
    registry.registerLazySingleton<AlertPresenter>([] { return std::make_shared<WidgetAlertPresenter>(); });

    // The package information read by init stays available: one instance from now on.
    registry.unregister<WrapperPackageInfo>();
    registry.registerLazySingleton<WrapperPackageInfo>([] { return std::make_shared<WrapperPackageInfo>(); });

    // Application services, in order. All are lazy: each is created at its first lookup.
    registry.registerLazySingleton<Translate>([] { return std::make_shared<Translate>(di::get<Config>()->languageCode()); });
    registry.registerLazySingleton<ServiceQuorelBuildConfig>([] { return std::make_shared<ServiceQuorelBuildConfig>(); });
    registry.registerLazySingleton<ServiceQuorelDesign>([] {
        ServiceQuorelDesign::Links links = ServiceQuorelDesign::registryLinks();
        links.useDefaultConfig = ServiceQuorelDesign::storedUseDefaultConfig(di::get<ToolsStorage>());
        return std::make_shared<ServiceQuorelDesign>(std::move(links));
    });
    // Locked (debug off) until start-up has set the debug switch.
    registry.registerLazySingleton<ServiceQuorelDebug>([] {
        return std::make_shared<ServiceQuorelDebug>(di::get<ToolsStorage>(), di::get<SlowRequestSimulation>(),
                                                    &support_di::updateLogger);
    });
    registry.registerLazySingleton<ServiceQuorelBaseUrl>([] { return std::make_shared<ServiceQuorelBaseUrl>(); });
    // The one disk cache of the program's network images, in the data directory.
    registry.registerLazySingleton<BaseCacheManager>(
        [] { return std::make_shared<BaseCacheManager>(BaseCacheManager::defaultDirectory()); });
    registry.registerLazySingleton<ServiceAssets>([] { return std::make_shared<ServiceAssets>(); });
    registry.registerLazySingleton<ServiceDishImages>([] {
        return std::make_shared<ServiceDishImages>(
            std::make_shared<SharedImageFileCache>(di::get<BaseCacheManager>()), di::get<ServiceQuorelDesign>(),
            ServiceDishImages::readConcurrentFetches(
                di::get<ToolsStorage>()->getStringNullable(ServiceDishImages::keyConcurrentFetches)));
    });
    registry.registerLazySingleton<ServiceAuth>([] { return std::make_shared<ServiceAuth>(LinkRegistrations::authLinks()); });
    registry.registerLazySingleton<ServicePayloads>([] { return std::make_shared<ServicePayloads>(di::get<ToolsStorage>()); });
    registry.registerLazySingleton<ServiceAppContext>([] { return std::make_shared<ServiceAppContext>(di::get<ToolsEventBus>()); });
    registry.registerLazySingleton<ServiceDevice>([] { return std::make_shared<ServiceDevice>(); });
    LinkRegistrations::registerLinkServices();
    // The health pages, started by the application when a port is set.
    registry.registerLazySingleton<HealthEndpoint>([] {
        return std::make_shared<HealthEndpoint>(
            di::get<Config>()->healthPort(),
            HealthEndpoint::Sources{di::get<ServiceConnectionHealth>(), di::get<ServiceRabbit>(),
                                    di::get<ServiceReconnectManager>(), di::get<WrapperPackageInfo>()->versionLabel(),
                                    di::get<ServiceTerminals>()});
    });
    registry.registerLazySingleton<AuthRestClient>([] { return std::make_shared<AuthRestClient>(); });
    registry.registerLazySingleton<PayloadsRestClient>([] { return std::make_shared<PayloadsRestClient>(); });
    registry.registerLazySingleton<TerminalsRestClient>([] { return std::make_shared<TerminalsRestClient>(); });
    registry.registerLazySingleton<ServiceDisplayScale>([] { return std::make_shared<ServiceDisplayScale>(); });
    registry.registerLazySingleton<ToolsMapperDecimal>([] { return std::make_shared<ToolsMapperDecimal>(); });
}

} // namespace di
