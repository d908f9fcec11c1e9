#pragma once

#include "app/libs/quorel_core/models/build_config.h"
#include "app/libs/quorel_core/registration/white_label_registration.h"
#include "app/libs/quorel_core/services/service_quorel_base_url.h"
#include "app/libs/quorel_core/services/service_quorel_build_config.h"
#include "app/libs/quorel_core/services/service_quorel_design.h"
#include "support/di/service_registry.h"
#include "support/events/tools_event_bus.h"
#include "support/ui/service_display_scale.h"
#include "support/json/json.h"

#include <memory>

// The registered service of type T, or none.
template <class T>
std::shared_ptr<T> registeredOrNone()
{
    return di::isRegistered<T>() ? di::get<T>() : nullptr;
}

// Registers the build configuration and design services (when not yet registered) and applies a
// build configuration whose design is `design` and whose "texts_model" is `textsModel`, as if
// read from the asset at start-up. Call inside a TestEnvironment.
inline void applyBuildConfig(const Json &design = Json::object(), const Json &textsModel = Json::object())
{
    auto &registry = ServiceRegistry::instance();
    if (!registry.isRegistered<ServiceQuorelDesign>()) {
        // Linked to the build configuration, and to the localization, event bus and display scale
        // that the test registered.
        registry.registerLazySingleton<ServiceQuorelDesign>([] {
            ServiceQuorelDesign::Links links;
            links.buildConfig = di::get<ServiceQuorelBuildConfig>();
            links.baseUrl = registeredOrNone<ServiceQuorelBaseUrl>();
            links.events = registeredOrNone<ToolsEventBus>();
            links.displayScale = registeredOrNone<ServiceDisplayScale>();
            return std::make_shared<ServiceQuorelDesign>(std::move(links));
        });
    }
    if (!registry.isRegistered<ServiceQuorelBuildConfig>()) {
        registry.registerLazySingleton<ServiceQuorelBuildConfig>(
            [] { return std::make_shared<ServiceQuorelBuildConfig>(registeredDesignRebuild()); });
    }
    Json document = Json::object();
    document["general_config"] = Json{{"config", design}};
    document["texts_model"] = textsModel;
    di::get<ServiceQuorelBuildConfig>()->setBuildConfig(BuildConfig::fromJson(document));
}

// A design of the given preset.
inline void applyPreset(const char *preset)
{
    applyBuildConfig(Json{{"preset", preset}});
}
