/*
 * Registers the white-label services as lazy singletons. The factories fetch what they need
 * through di::get when they run, so Config, ToolsStorage and SlowRequestSimulation have to be
 * registered by the first use of a service, not by the time of this call.
 */
#include "app/libs/quorel_core/registration/white_label_registration.h"

#include "app/libs/quorel_core/services/service_quorel_base_url.h"
#include "app/libs/quorel_core/services/service_quorel_build_config.h"
#include "app/libs/quorel_core/services/service_quorel_debug.h"
#include "app/libs/quorel_core/services/service_quorel_design.h"
#include "app/libs/quorel_core/translate/translate.h"
#include "app/libs/quorel_core/translate/translator_service.h"
#include "configs/config.h"
#include "support/di/service_registry.h"
#include "support/rest/slow_request_simulation.h"
#include "support/storage/tools_storage.h"

void registerWhiteLabel(ServiceRegistry &registry, WhiteLabelEdges edges)
{
    registry.registerLazySingleton<TranslatorService>([] { return std::make_shared<TranslatorService>(); });
    registry.registerLazySingleton<Translate>([] { return std::make_shared<Translate>(di::get<Config>()->languageCode()); });
    registry.registerLazySingleton<ServiceQuorelBuildConfig>([] { return std::make_shared<ServiceQuorelBuildConfig>(); });
    registry.registerLazySingleton<ServiceQuorelDesign>([] {
        ServiceQuorelDesign::Collaborators collaborators = ServiceQuorelDesign::registryCollaborators();
        // Comes after the whole struct is assigned, so this source for the default-config flag
        // replaces the one in the registry collaborators.
        collaborators.useDefaultConfig = ServiceQuorelDesign::storedUseDefaultConfig(di::get<ToolsStorage>());
        return std::make_shared<ServiceQuorelDesign>(std::move(collaborators));
    });
    // The switch is moved into the factory because `edges` ends with this call, while the factory
    // can run much later.
    registry.registerLazySingleton<ServiceQuorelDebug>([logFileSwitch = std::move(edges.logFileSwitch)] {
        return std::make_shared<ServiceQuorelDebug>(di::get<ToolsStorage>(), di::get<SlowRequestSimulation>(), logFileSwitch);
    });
    registry.registerLazySingleton<ServiceQuorelBaseUrl>([] { return std::make_shared<ServiceQuorelBaseUrl>(); });
}
