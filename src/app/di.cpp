#include "app/di.h"

#include "app/api/auth_rest_client.h"
#include "app/api/payloads_rest_client.h"
#include "app/api/terminals_rest_client.h"
#include "app/services/service_app_context.h"
#include "app/services/service_auth.h"
#include "app/services/service_device.h"
#include "app/services/service_payloads.h"
#include "app/services/service_display_scale.h"
#include "support/app/support_di.h"
#include "support/di/service_registry.h"
#include "support/wrappers/wrapper_package_info.h"

namespace di {

QCoro::Task<> setupDI()
{
    auto &registry = ServiceRegistry::instance();

    // Remote log shipping registers its service here and hands its output to the logger.
    support_di::LogOutputs additionalOutputs;
    co_await support_di::setupSupportDI(additionalOutputs);

    // The package information read by init stays available: one instance from now on.
    registry.unregister<WrapperPackageInfo>();
    registry.registerLazySingleton<WrapperPackageInfo>([] { return std::make_shared<WrapperPackageInfo>(); });

    // Application services, in order. All are lazy: each is created at its first lookup.
    // (Translations, build and design configuration, assets and dish images register before
    // ServiceAuth as they are added; terminals, the health monitor and the broker link at their
    // places below.)
    registry.registerLazySingleton<ServiceAuth>([] { return std::make_shared<ServiceAuth>(); });
    registry.registerLazySingleton<ServicePayloads>([] { return std::make_shared<ServicePayloads>(); });
    // ServiceTerminals
    registry.registerLazySingleton<ServiceAppContext>([] { return std::make_shared<ServiceAppContext>(); });
    // ServiceConnectionHealth
    registry.registerLazySingleton<ServiceDevice>([] { return std::make_shared<ServiceDevice>(); });
    // ServiceRabbit, ServiceReconnectManager
    registry.registerLazySingleton<AuthRestClient>([] { return std::make_shared<AuthRestClient>(); });
    registry.registerLazySingleton<PayloadsRestClient>([] { return std::make_shared<PayloadsRestClient>(); });
    registry.registerLazySingleton<TerminalsRestClient>([] { return std::make_shared<TerminalsRestClient>(); });
    registry.registerLazySingleton<ServiceDisplayScale>([] { return std::make_shared<ServiceDisplayScale>(); });
}

} // namespace di
