/*
 * Wires the white-label services into the registry and into the global access points. The
 * factories look up their collaborators when they run, not when they are registered, so the order
 * of registrations here does not matter, but the collaborators must be registered before the first
 * lookup. The design takes the build configuration as a collaborator, while the build
 * configuration reaches the design through a callback; this keeps construction from going in a
 * circle.
 */
#include "quorel/registration/white_label_registration.h"

#include "quorel/services/service_quorel_base_url.h"
#include "quorel/services/service_quorel_build_config.h"
#include "quorel/services/service_quorel_debug.h"
#include "quorel/services/service_quorel_design.h"
#include "quorel/translate/translate.h"
#include "quorel/translate/translator_service.h"
#include "configs/config.h"
#include "support/di/current.h"
#include "support/di/service_registry.h"
#include "support/events/tools_event_bus.h"
#include "support/rest/slow_request_simulation.h"
#include "support/storage/tools_storage.h"
#include "support/ui/service_display_scale.h"

ServiceQuorelBuildConfig::DesignRebuild registeredDesignRebuild()
{
    // The design is looked up when the callback runs. Fetching it here would start building the
    // design while the build configuration is still being built.
    return [] { di::get<ServiceQuorelDesign>()->onBuildConfigUpdate(); };
}

namespace {

// The registered T, or none.
template <class T>
void installRegistered()
{
    // The check runs at each access, so installing before the registrations below is fine and a
    // type that is not registered yields null.
    Current<T>::install([]() -> std::shared_ptr<T> { return di::isRegistered<T>() ? di::get<T>() : nullptr; });
}

} // namespace

void installWhiteLabelCurrents()
{
    installRegistered<ServiceQuorelDesign>();
    installRegistered<ServiceQuorelBuildConfig>();
    installRegistered<Translate>();
}

void registerWhiteLabel(ServiceRegistry &registry, WhiteLabelEdges edges)
{
    installWhiteLabelCurrents();
    registry.registerLazySingleton<TranslatorService>([] { return std::make_shared<TranslatorService>(); });
    registry.registerLazySingleton<Translate>([] { return std::make_shared<Translate>(di::get<TranslatorService>(), di::get<Config>()->languageCode()); });
    // The debug configuration source starts from the settings, read when asked.
    ServiceQuorelBuildConfig::setDebugDefaults([] {
        // Captures nothing and looks the settings up on each call, so no copy of the URL or secret
        // is kept here.
        const auto settings = di::get<Config>();
        return ServiceQuorelBuildConfig::DebugDefaults{settings->debugConfigUrl(), settings->debugConfigSecret()};
    });
    // Storing a configuration rebuilds the registry's design, which reads the configuration: the
    // one call that goes back up.
    registry.registerLazySingleton<ServiceQuorelBuildConfig>(
        [] { return std::make_shared<ServiceQuorelBuildConfig>(registeredDesignRebuild()); });
    registry.registerLazySingleton<ServiceQuorelDesign>([] {
        ServiceQuorelDesign::Collaborators collaborators{di::get<ServiceQuorelBuildConfig>(), di::get<ServiceQuorelBaseUrl>(),
                                                         di::get<ToolsEventBus>(), di::get<ServiceDisplayScale>(), {}};
        // Read once, when the design is first built; a value stored later does not pass through
        // this line again.
        collaborators.useDefaultConfig = ServiceQuorelDesign::storedUseDefaultConfig(di::get<ToolsStorage>());
        return std::make_shared<ServiceQuorelDesign>(std::move(collaborators));
    });
    // The factory owns the switch, because `edges` is gone by the time the service is first looked
    // up.
    registry.registerLazySingleton<ServiceQuorelDebug>([logFileSwitch = std::move(edges.logFileSwitch)] {
        return std::make_shared<ServiceQuorelDebug>(di::get<ToolsStorage>(), di::get<SlowRequestSimulation>(), logFileSwitch);
    });
    registry.registerLazySingleton<ServiceQuorelBaseUrl>([] { return std::make_shared<ServiceQuorelBaseUrl>(); });
}
